// The haptics access point and its default backend, the recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"

namespace mw {
namespace {

// Plays haptics through the static access point and reads back what the recorder stored, in order
// and with the frame of each play. The fixture installs its own recorder before each test and sets
// null afterwards, because the access point refers to a member that dies with the fixture. The
// engine supplies the frame number, and Step moves it on.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::Set(&recorder); }
    void TearDown() override { Haptics::Set(nullptr); }

    Engine engine;
    HapticsRecorder recorder;
};

TEST_F(HapticsTest, EveryTypeIsRecordedWithItsFrameAndNonePlaysNothing) {
    const std::vector<HapticTypes> types = {
        HapticTypes::Selection,   HapticTypes::Success,     HapticTypes::Warning,
        HapticTypes::Failure,     HapticTypes::LightImpact, HapticTypes::MediumImpact,
        HapticTypes::HeavyImpact, HapticTypes::RigidImpact, HapticTypes::SoftImpact};
    for (HapticTypes t : types) {
        Haptics::Get().Play(t);
        // Played in the same frame as a real type, so a stray record would upset both the count
        // and the order checked below.
        Haptics::Get().Play(HapticTypes::None);
        engine.Step();
    }
    Haptics::Get().Play(HapticTypes::Failure, {.fallbackVibration = true, .gamepadRumble = true});

    // Nine types and the final Failure make ten records; the nine None plays add nothing.
    ASSERT_EQ(recorder.played().size(), types.size() + 1);
    for (size_t i = 0; i < types.size(); ++i) {
        const HapticPlay& p = recorder.played()[i];
        EXPECT_FALSE(p.transient);
        EXPECT_EQ(p.type, types[i]) << HapticTypeName(types[i]);
        // One Step follows each type, so the index is also the frame.
        EXPECT_EQ(p.frame, i);
        EXPECT_FALSE(p.options.fallbackVibration);  // both off unless asked
        EXPECT_FALSE(p.options.gamepadRumble);
    }
    EXPECT_TRUE(recorder.played().back().options.fallbackVibration);
    EXPECT_TRUE(recorder.played().back().options.gamepadRumble);
}

TEST_F(HapticsTest, TransientValuesAreKeptWithinZeroToOne) {
    struct Case {
        float intensity, sharpness, wantIntensity, wantSharpness;
    };
    // NaN has to become 0. It fails every comparison, so a plain clamp would let it through.
    const Case cases[] = {
        {0.4f, 1.0f, 0.4f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {-0.5f, 2.0f, 0.0f, 1.0f},
        {std::nanf(""), 0.25f, 0.0f, 0.25f},
    };
    for (const Case& c : cases) Haptics::Get().PlayTransient(c.intensity, c.sharpness);
    ASSERT_EQ(recorder.played().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const HapticPlay& p = recorder.played()[i];
        EXPECT_TRUE(p.transient);
        EXPECT_FLOAT_EQ(p.intensity, cases[i].wantIntensity) << i;
        EXPECT_FLOAT_EQ(p.sharpness, cases[i].wantSharpness) << i;
    }
}

TEST_F(HapticsTest, RecorderKeepsTheLatestPlaysOnly) {
    for (size_t i = 0; i < HapticsRecorder::kKept + 10; ++i) {
        Haptics::Get().Play(HapticTypes::SoftImpact);
        engine.Step();
    }
    // The ten oldest plays, from frames 0 to 9, are dropped, so the first one kept is from frame
    // 10, while total() still counts them.
    EXPECT_EQ(recorder.played().size(), HapticsRecorder::kKept);
    EXPECT_EQ(recorder.total(), HapticsRecorder::kKept + 10);
    EXPECT_EQ(recorder.played().front().frame, 10u);
}

TEST_F(HapticsTest, SetNullGoesBackToTheDefaultBackend) {
    Haptics::Set(nullptr);
    Haptics::Get().Play(HapticTypes::Success);
    EXPECT_TRUE(recorder.played().empty());
    // Compares addresses, to show that a different object now answers.
    EXPECT_NE(&Haptics::Get(), &recorder);
}

}  // namespace
}  // namespace mw
