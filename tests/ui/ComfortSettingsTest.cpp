// The comfort settings: what each one saves and reads back, that a bad
// stored value falls back to the default with a warning, what each does to
// the game, and that at their defaults the game plays exactly as without them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "feedback/CamVibration.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/log/Log.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"
#include "tests/support/TempStore.h"
#include "ui/BalloonTextFit.h"
#include "ui/ComfortSettings.h"
#include "tests/ui/ComfortsFixture.h"
#include "ui/ComfortSettingsPanel.h"
#include "ui/DialogueBoxUI.h"
#include "ui/StoryPause.h"

namespace mw::test {
namespace {

// Checks the comfort settings at three depths: as stored values, as changes to one balloon or
// camera, and as whole games driven by taps. The fixture loads the two JSON texts below as
// content, and its tests write a setting to the current store before the code under test reads it
// back. Timing is checked by counting engine frames, so expected numbers hold only at the
// fixture's frame length. The story comparison instead replays one fixed tap script and compares
// the traces line by line. The last test presses the panel's buttons and reads both the store and
// the accessibility elements.
const char* kBalloonContent = R"({"records": [
  {"type": "AnimatorController", "id": "balloon/anim",
   "parameters": [{"name": "isShown", "kind": "bool"}, {"name": "isThought", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]}]})";

// A balloon like the levels' own: a fixed 760 × 300 box whose body and text stretch.
const char* kBalloonTemplate = R"({"template": "balloon", "root": {
  "name": "UI", "components": [{"type": "Canvas"}],
  "children": [{"name": "Balloon",
    "components": [{"type": "RectTransform", "anchoredPosition": [-120, 350], "sizeDelta": [760, 300]},
                   {"type": "Animator", "controller": "balloon/anim"},
                   {"type": "DialogueBoxUI", "sprBalloon": "Balloon/Body", "nameTag": "Balloon/Name",
                    "txtNameTag": "Balloon/Name/Text", "txtBalloon": "Balloon/Body/Text", "anim": "Balloon",
                    "continueArrow": "Balloon/Arrow", "useAutoText": true}],
    "children": [
      {"name": "Body", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                      {"type": "Image"}],
       "children": [{"name": "Text", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-60, -60]},
          {"type": "Text", "fontSize": 46}]}]},
      {"name": "Name", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                       "sizeDelta": [320, 70]}],
       "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Arrow", "active": false}]}]}})";

// Frames of 0.01 s: the game's own speed types one unit a frame.
class ComfortSettingsTest : public ::testing::Test {
protected:
    ComfortSettingsTest() : engine(EngineConfig{.frameTime = 0.01f}) {}

    void SetUp() override {
        // A static flag that outlives each test. Left true by an earlier one, it would keep the
        // loop in FramesToType running for the wrong reason.
        DialogueBoxUI::isTyping = false;
        // Hands over a plain pointer to a member of this fixture, which is why TearDown has to
        // clear it before the member is destroyed.
        Haptics::Set(&haptics);
        MemoryFiles files;
        files.Add("content/balloon_anim.json", kBalloonContent);
        files.Add("content/balloon.json", kBalloonTemplate);
        auto loaded = Content::Load(files, "content");
        // A fatal failure here also skips the test body, so no test reaches Spawn with a null
        // content.
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
    }
    void TearDown() override { Haptics::Set(nullptr); }

    // Adds another balloon to the scene on each call and leaves the earlier ones there. The result
    // is null only when Instantiate gives nothing; the child "Balloon" and its component are taken
    // for granted, so the template has to keep that name.
    DialogueBoxUI* Spawn() {
        GameObject* ui = Instantiate(*content->FindTemplate("balloon"));
        return ui ? ui->Find("Balloon")->GetComponent<DialogueBoxUI>() : nullptr;
    }
    // Frames from setting the line until it is typed out.
    int FramesToType(const std::string& line) {
        DialogueBoxUI* b = Spawn();
        b->SetCurrentDialogue(line);
        int frames = 0;
        // At least three frames run whatever the flag says, because the line need not count as
        // typing from the very first frame. The cap of 1000 ends the loop for a line that never
        // finishes.
        do {
            engine.Step();
            ++frames;
        } while ((DialogueBoxUI::isTyping || frames < 3) && frames < 1000);
        // Tells a line that was typed out from a loop that ended with part of the text still
        // hidden.
        EXPECT_EQ(b->txtBalloon->visibleLength(), b->txtBalloon->length());
        return frames;
    }

    // Declared before the engine, so it is built first and destroyed after it: the store is there
    // for the engine's whole life.
    TempStore temp;  // a real SQLite file, the game's current store
    Engine engine;
    HapticsRecorder haptics;
    std::unique_ptr<Content> content;
};

TEST_F(ComfortSettingsTest, DefaultsWhenNothingIsStoredAndEachChoiceSurvivesARestart) {
    LogCapture log;
    EXPECT_EQ(ComfortSettings::LoadTextSpeed(), TextSpeed::Normal);
    EXPECT_EQ(ComfortSettings::LoadTextSize(), TextSize::Normal);
    EXPECT_FALSE(ComfortSettings::ReducedMotion());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    ComfortSettings::SaveTextSpeed(TextSpeed::Instant);
    ComfortSettings::SaveTextSize(TextSize::Larger);
    ComfortSettings::SaveReducedMotion(true);
    temp.Reopen();
    // The raw keys and words are the save format. Renaming one would turn a player's stored choice
    // into a bad value, which reads as the default.
    EXPECT_EQ(temp.store().GetString("TextSpeed"), "instant");
    EXPECT_EQ(temp.store().GetString("TextSize"), "larger");
    EXPECT_EQ(temp.store().GetInt("ReducedMotion"), 1);
    EXPECT_EQ(ComfortSettings::LoadTextSpeed(), TextSpeed::Instant);
    EXPECT_EQ(ComfortSettings::LoadTextSize(), TextSize::Larger);
    EXPECT_TRUE(ComfortSettings::ReducedMotion());
}

TEST_F(ComfortSettingsTest, ABadStoredValueReadsAsTheDefaultWithAWarning) {
    struct Case {
        const char* key;
        PrefValue value;
        const char* warning;
    };
    // Covers an unknown word, a number where a word belongs, a known word in the wrong case, a
    // number out of range, and a word where a number belongs.
    const Case cases[] = {
        {"TextSpeed", std::string("warp"),
         "comfort settings: TextSpeed holds 'warp', not one of slower, slow, normal, fast, instant; using normal"},
        {"TextSpeed", 3, "comfort settings: TextSpeed holds the number 3, not one of slower, slow, normal, fast, "
                         "instant; using normal"},
        {"TextSize", std::string("LARGE"),
         "comfort settings: TextSize holds 'LARGE', not one of normal, large, larger; using normal"},
        {"ReducedMotion", 2, "comfort settings: ReducedMotion holds the number 2, not 0 or 1; using 0"},
        {"ReducedMotion", std::string("yes"), "comfort settings: ReducedMotion holds 'yes', not 0 or 1; using 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        temp.store().Set(c.key, c.value);
        LogCapture log;
        // All three settings are read in every case though only one key is bad. The other two must
        // give their defaults silently, which is what makes exactly one warning the right count
        // below.
        EXPECT_EQ(ComfortSettings::LoadTextSpeed(), TextSpeed::Normal);
        EXPECT_EQ(ComfortSettings::LoadTextSize(), TextSize::Normal);
        EXPECT_FALSE(ComfortSettings::ReducedMotion());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        // Repairs the key so that the next case counts only its own warning. For ReducedMotion the
        // text written here is replaced at once by the 0 on the next line. The std::string makes
        // the comparison one of characters, not of pointers.
        temp.store().SetString(c.key, c.key == std::string("ReducedMotion") ? "" : "normal");
        temp.store().SetInt("ReducedMotion", 0);
    }
}

// A twelve-unit line: two frames and 0.25 s of pop-up, then the typing.
TEST_F(ComfortSettingsTest, TextSpeedChangesHowLongALineTypes) {
    const std::string line = "Hello there!";
    // The frame counts below are worked out from twelve units, so another line would need other
    // numbers.
    ASSERT_EQ(line.size(), 12u);
    EXPECT_EQ(FramesToType(line), 27 + 12);  // nothing stored: the game's own speed
    struct Case {
        TextSpeed speed;
        int frames;
    };
    // The 27 is 2 frames plus 0.25 s at 0.01 s a frame, and no speed shortens it. Only the typing
    // changes: twelve units take 24 frames at half a unit a frame, 48 at a quarter, 4 at three
    // units a frame, and none when instant.
    const Case cases[] = {
        {TextSpeed::Normal, 27 + 12},  {TextSpeed::Slow, 27 + 24},   {TextSpeed::Slower, 27 + 48},
        {TextSpeed::Fast, 27 + 4},     {TextSpeed::Instant, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ComfortSettings::Name(c.speed));
        ComfortSettings::SaveTextSpeed(c.speed);
        EXPECT_EQ(FramesToType(line), c.frames);
    }
}

TEST_F(ComfortSettingsTest, LargerTextGrowsTheBalloonUpwardsOnlyWhenTheLineNeedsIt) {
    const std::string shortLine = "Hi.";
    const std::string longLine =
        "Carry this bag across town, kid, and whatever you hear rattling inside it, do not open it.";
    DialogueBoxUI* b = Spawn();
    RectTransform* box = b->GetComponent<RectTransform>();
    // The anchored position is that of the pivot, so the lower edge lies pivot × height below it.
    // With a pivot of 0.5 that is 350 − 150 = 200; a box grown to 400 high must move up to 400 to
    // keep it there.
    auto bottom = [&] { return box->anchoredPosition.y - box->pivot.y * box->sizeDelta.y; };
    const float bottom0 = bottom();

    b->SetCurrentDialogue(longLine);  // the normal size touches nothing
    EXPECT_FLOAT_EQ(b->txtBalloon->fontSize, 46);
    EXPECT_FLOAT_EQ(box->sizeDelta.y, 300);
    EXPECT_FLOAT_EQ(box->anchoredPosition.y, 350);

    ComfortSettings::SaveTextSize(TextSize::Larger);
    b->SetCurrentDialogue(shortLine);
    // One and a half times the template's 46.
    EXPECT_FLOAT_EQ(b->txtBalloon->fontSize, 69);
    EXPECT_FLOAT_EQ(box->sizeDelta.y, 300);  // fits as it is

    b->SetCurrentDialogue(longLine);
    const float width = b->txtBalloon->rectTransform()->rect().width;
    // The text is 760 − 60 = 700 px wide. At 0.6 × 69 = 41.4 px a unit, 16 units fit a line, so
    // this sentence wraps to seven.
    const int lines = BalloonTextFit::EstimateLines(longLine, 69, width);
    // The 60 is the height the text gives up to its margins inside the body; the 0.01 allows for
    // float rounding.
    EXPECT_GE(box->sizeDelta.y - 60, lines * BalloonTextFit::LineHeight(69) - 0.01f);
    EXPECT_GT(box->sizeDelta.y, 300);
    EXPECT_FLOAT_EQ(bottom(), bottom0);  // the spike stays by the speaker
    EXPECT_FLOAT_EQ(box->sizeDelta.x, 760);  // wraps within its width

    // The same balloon goes back to its first size and place, so growth has to be worked out from
    // the original box, not from the last one.
    ComfortSettings::SaveTextSize(TextSize::Normal);
    b->SetCurrentDialogue(longLine);
    EXPECT_FLOAT_EQ(b->txtBalloon->fontSize, 46);
    EXPECT_FLOAT_EQ(box->sizeDelta.y, 300);
    EXPECT_FLOAT_EQ(box->anchoredPosition.y, 350);
}

TEST(BalloonTextFitTest, EstimatesWrappedLines) {
    // 0.6 × 50 = 30 px a unit: ten units a line in 300 px.
    EXPECT_EQ(BalloonTextFit::EstimateLines("", 50, 300), 1);
    // 4 + 1 + 4 = 9 units fit in ten. Two more letters in the next case make 11, and the second
    // word wraps whole.
    EXPECT_EQ(BalloonTextFit::EstimateLines("aaaa bbbb", 50, 300), 1);
    EXPECT_EQ(BalloonTextFit::EstimateLines("aaaa bbbbbb", 50, 300), 2);
    // 25 units with no space to break at: 10 + 10 + 5.
    EXPECT_EQ(BalloonTextFit::EstimateLines("aaaaaaaaaaaaaaaaaaaaaaaaa", 50, 300), 3);  // cut between characters
    EXPECT_EQ(BalloonTextFit::EstimateLines("a\nb\nc", 50, 300), 3);
}

// Reduced motion keeps the shake's draws and waits, so all else plays the same.
TEST_F(ComfortSettingsTest, ReducedMotionLeavesTheCameraStillAndTheRandomSourceAsItWouldBe) {
    // Runs one shake in an engine of its own, seeded alike both times, and returns whether the
    // camera ever left its place together with the next random number.
    auto shake = [&](bool reduced) {
        ComfortSettings::SaveReducedMotion(reduced);
        Engine e(EngineConfig{.seed = 7});
        GameObject* camera = e.scene().CreateObject("Camera");
        camera->transform().SetPosition({1, 2, -10});
        auto* v = camera->AddComponent<CamVibration>();
        v->movementNumber = 4;
        v->vibrateTime = 0.2f;
        v->offsetRange = 0.5f;
        v->StartCoroutine(v->VibrateCamera());
        bool moved = false;
        for (int i = 0; i < 30; ++i) {
            e.Step();
            Vec3 p = camera->transform().position();
            // Remembered across frames, because the camera is back where it began once the shake
            // ends and a look at the end alone would miss the movement.
            moved = moved || p.x != 1 || p.y != 2;
        }
        EXPECT_FLOAT_EQ(camera->transform().position().x, 1);
        // Had the reduced shake skipped a draw, this number would come from an earlier point in
        // the sequence. The wide range makes a chance match unlikely.
        return std::make_pair(moved, Random::Range(0, 1000000));
    };
    auto [movedNormally, nextNormal] = shake(false);
    auto [movedReduced, nextReduced] = shake(true);
    EXPECT_TRUE(movedNormally);
    EXPECT_FALSE(movedReduced);
    EXPECT_EQ(nextNormal, nextReduced);
}

// The small story played headless, its trace as text lines.
std::vector<std::string> PlaySmallStory(const std::vector<std::pair<std::string, PrefValue>>& stored, bool withLogs) {
    std::vector<std::string> lines;
    std::FILE* out = std::tmpfile();
    {
        // The tracer lives in this inner block so that it is gone before the file is rewound and
        // read.
        RunTracer tracer(out, "");
        GameOptions game;
        game.contentDir = std::string(MW_SOURCE_DIR) + "/tests/fixtures/small-story";
        game.memoryStore = true;
        game.memoryValues = stored;
        game.traceStore = true;
        auto host = GameHost::Start(game);
        EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().ToString());
        if (!host.ok()) return lines;
        // The taps come at fixed times whatever the settings are. A change in typing speed
        // therefore alters what a tap meets, and the trace shows it.
        auto steps = ParseRunScript(
            "wait 0.5\ntap 540 960\nwait 1.0\ntap 540 960\nwait 0.3\ntap 540 960\nwait 1.0\ntap 540 960\n"
            "wait 0.3\ntap 540 960\nwait 1.0\ntap 540 960\nwait 1.0\ntap-object Option0\nwait 1.2\n"
            "tap 540 960\nwait 3\ntap-object Next\nwait 9\ntap 540 960\nwait 1.5\ntap 540 960\nwait 6\n",
            "script");
        EXPECT_TRUE(steps.ok());
        HeadlessRunOptions options;
        options.steps = *steps;
        // The script's waits add up to 25.8 s, so the run lasts just past the last of them.
        options.seconds = 26;
        EXPECT_EQ(RunHeadless(**host, options), 0);
    }
    std::rewind(out);
    char buf[4096];
    while (std::fgets(buf, sizeof buf, out)) {
        std::string line = buf;
        // With withLogs false every log line is dropped; with it true only those of frame 0 are.
        // The rfind from position 0 tests for a prefix.
        const bool log = line.find("\"kind\":\"log\"") != std::string::npos;
        // Start-up lines depend on what earlier runs in this process set up.
        if (log && (!withLogs || line.rfind("{\"frame\":0,", 0) == 0)) continue;
        lines.push_back(line);
    }
    std::fclose(out);
    return lines;
}

TEST(ComfortDefaultsTest, AtTheirDefaultsTheStoryPlaysExactlyAsWithNothingStored) {
    DialogueBoxUI::isTyping = false;
    const auto plain = PlaySmallStory({}, true);
    // A game that fails to start returns no lines, and two empty traces would compare equal.
    ASSERT_GT(plain.size(), 20u);
    EXPECT_EQ(PlaySmallStory({{"TextSpeed", std::string("normal")}, {"TextSize", std::string("normal")},
                              {"ReducedMotion", 0}},
                             true),
              plain);
    // A bad value plays the default too; only its warnings are new.
    LogCapture quiet;
    // Logs are left out on both sides, since the warnings would otherwise make the traces differ.
    EXPECT_EQ(PlaySmallStory({{"TextSpeed", std::string("warp")}, {"ReducedMotion", 9}}, false),
              PlaySmallStory({}, false));
    // And the setting does change the story's timing when asked for.
    EXPECT_NE(PlaySmallStory({{"TextSpeed", std::string("instant")}}, false), PlaySmallStory({}, false));
}

// The panel in the HUD: each button steps its setting and saves it at once,
// and the story waits while the panel is open.
TEST(ComfortSettingsPanelTest, ButtonsStepAndSaveEachSettingWhileTheStoryWaits) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.Frames(2);
    ASSERT_TRUE(game.TapObject("SettingsButton"));
    auto* panel = game.engine().scene().FindObjectOfType<ComfortSettingsPanel>(true);
    ASSERT_TRUE(panel && panel->isOpen());
    EXPECT_TRUE(StoryPause::Held());
    EXPECT_EQ(panel->txtTextSpeed->text, "Normal");
    ASSERT_TRUE(game.TapObject("TextSpeed"));
    ASSERT_TRUE(game.TapObject("TextSize"));
    ASSERT_TRUE(game.TapObject("ReducedMotion"));
    // Read while the panel is still open: each press has to save by itself, without waiting for
    // the panel to close. One press moves each setting one step on from its default.
    EXPECT_EQ(game.host().store().GetString("TextSpeed"), "fast");
    EXPECT_EQ(game.host().store().GetString("TextSize"), "large");
    EXPECT_EQ(game.host().store().GetInt("ReducedMotion"), 1);
    EXPECT_EQ(panel->txtTextSpeed->text, "Fast");
    bool labelled = false;
    // The spoken label has to follow the new value as the visible text does, or a screen reader
    // would still give the old speed.
    for (const auto& e : Accessibility::Get().elements()) labelled = labelled || e.label == "Text speed: Fast";
    EXPECT_TRUE(labelled);
    game.Key("escape");
    EXPECT_FALSE(panel->isOpen());
    // Closing has to release the hold as well as hide the panel, or the story would go on waiting.
    EXPECT_FALSE(StoryPause::Held());
}

}  // namespace
}  // namespace mw::test
