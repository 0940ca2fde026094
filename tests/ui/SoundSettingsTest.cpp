// The two volume settings: their saved keys, a bad stored value, and that
// the sound backend hears the saved volumes as the game starts and each
// change on the comfort panel at once.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/services/Accessibility.h"
#include "tests/support/TempStore.h"
#include "tests/ui/ComfortsFixture.h"
#include "ui/ComfortSettings.h"
#include "ui/ComfortSettingsPanel.h"

namespace mw::test {
namespace {

// What the game asked of the sound backend.
class VolumeRecorder final : public Audio {
public:
    // One entry for each call, effects first and music second. The size therefore counts the
    // calls, and the last entry is what the player would hear now.
    std::vector<std::pair<float, float>> volumes;

protected:
    void DoPlayEffect(const SoundEffect&) override {}
    void DoPlayMusic(const MusicPiece*) override {}
    void DoSetVolumes(float effects, float music) override { volumes.emplace_back(effects, music); }
};

class SoundSettingsTest : public ::testing::Test {
protected:
    // Installed before the test body creates a game, so the volumes sent during startup are
    // recorded too.
    void SetUp() override { Audio::Set(&audio); }
    // The recorder dies with the fixture, so the backend must stop pointing at it first.
    void TearDown() override { Audio::Set(nullptr); }

    VolumeRecorder audio;
};

TEST_F(SoundSettingsTest, VolumesAreFullByDefaultAndEachChoiceSurvivesARestart) {
    TempStore temp;
    LogCapture log;
    EXPECT_EQ(ComfortSettings::LoadEffectsVolume(), 100);
    EXPECT_EQ(ComfortSettings::LoadMusicVolume(), 100);
    // A key that was never saved is normal and falls back to 100 silently; only a bad stored value
    // earns a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    ComfortSettings::SaveEffectsVolume(25);
    ComfortSettings::SaveMusicVolume(0);
    // Reopening makes the checks below read what reached the save file, under the exact key names
    // that existing saves depend on.
    temp.Reopen();
    EXPECT_EQ(temp.store().GetInt("EffectsVolume"), 25);
    EXPECT_EQ(temp.store().GetInt("MusicVolume"), 0);
    EXPECT_EQ(ComfortSettings::LoadEffectsVolume(), 25);
    // Zero is a real choice, off, and must not be taken for a missing value.
    EXPECT_EQ(ComfortSettings::LoadMusicVolume(), 0);
}

TEST_F(SoundSettingsTest, ABadStoredVolumeIsHeardAsFullWithAWarningAndLeftAsItIs) {
    TempStore temp;
    struct Case {
        const char* key;
        PrefValue value;
        const char* warning;
    };
    // The cases cover a number in range but between the steps, a negative one, a fraction and a
    // text. The warning quotes text but prints a number bare, with 0.5 written as 0.500000.
    const Case cases[] = {
        {"EffectsVolume", 60, "comfort settings: EffectsVolume holds the number 60, not one of 100, 75, 50, 25, 0; using 100"},
        {"EffectsVolume", -25, "comfort settings: EffectsVolume holds the number -25, not one of 100, 75, 50, 25, 0; using 100"},
        {"MusicVolume", 0.5f, "comfort settings: MusicVolume holds the number 0.500000, not one of 100, 75, 50, 25, 0; using 100"},
        {"MusicVolume", std::string("loud"), "comfort settings: MusicVolume holds 'loud', not one of 100, 75, 50, 25, 0; using 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        temp.store().Set(c.key, c.value);
        LogCapture log;
        audio.volumes.clear();
        ComfortSettings::ApplyVolumes();
        ASSERT_EQ(audio.volumes.size(), 1u);
        // Both volumes go out in one call as fractions of 100. The bad one falls back to full, and
        // the other is at full already.
        EXPECT_EQ(audio.volumes[0], std::make_pair(1.0f, 1.0f));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        // Loading only reads: the bad value stays in the store as it was.
        EXPECT_EQ(temp.store().Get(c.key), c.value);
        // Put back to a valid value, or the next case would find two bad keys and count two
        // warnings.
        temp.store().SetInt(c.key, 100);
    }
}

// A real save file: the game starts at its volumes; the panel's two rows
// step each one quieter (off wraps back to full), saved and heard at once.
TEST_F(SoundSettingsTest, TheGameStartsAtTheSavedVolumesAndThePanelChangesThemAtOnce) {
    TempStore temp;
    temp.store().SetInt("EffectsVolume", 50);
    temp.store().SetInt("MusicVolume", 0);
    // The file is closed before the game opens the same path, and the game is gone before it is
    // reopened below.
    temp.Close();
    {
        ComfortsGame game(temp.path());
        ASSERT_TRUE(game.ok());
        game.Frames(2);
        ASSERT_FALSE(audio.volumes.empty());
        // Stored 50 and 0 are heard as 0.5 and 0. Only the last entry is checked, so startup may
        // send the volumes more than once.
        EXPECT_EQ(audio.volumes.back(), std::make_pair(0.5f, 0.0f));

        ASSERT_TRUE(game.TapObject("SettingsButton"));
        auto* panel = game.engine().scene().FindObjectOfType<ComfortSettingsPanel>(true);
        ASSERT_TRUE(panel && panel->isOpen());
        EXPECT_EQ(panel->txtEffectsVolume->text, "50%");
        EXPECT_EQ(panel->txtMusicVolume->text, "Off");

        const size_t before = audio.volumes.size();
        ASSERT_TRUE(game.TapObject("EffectsVolume"));
        // Exactly one call for a tap, counted from just before it.
        ASSERT_EQ(audio.volumes.size(), before + 1);
        EXPECT_EQ(audio.volumes.back(), std::make_pair(0.25f, 0.0f));
        ASSERT_TRUE(game.TapObject("MusicVolume"));
        // Music goes from off back to full, while the effects volume is sent again unchanged at
        // 0.25.
        EXPECT_EQ(audio.volumes.back(), std::make_pair(0.25f, 1.0f));
        EXPECT_EQ(panel->txtEffectsVolume->text, "25%");
        EXPECT_EQ(panel->txtMusicVolume->text, "100%");
        bool labelled = false;
        // The row's label for screen readers has to follow the change as well, name and value
        // together.
        for (const auto& e : Accessibility::Get().elements()) labelled = labelled || e.label == "Sound effects: 25%";
        EXPECT_TRUE(labelled);
        // Saved by the tap itself, while the game is still running.
        EXPECT_EQ(game.host().store().GetInt("EffectsVolume"), 25);
    }
    temp.Reopen();
    EXPECT_EQ(temp.store().GetInt("EffectsVolume"), 25);
    EXPECT_EQ(temp.store().GetInt("MusicVolume"), 100);
}

}  // namespace
}  // namespace mw::test
