// Haptic patterns through the player's switch, and the camera shake.
#include <gtest/gtest.h>

#include <vector>

#include "feedback/CamVibration.h"
#include "feedback/VibrationManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/HapticsRecorder.h"

namespace mw {
namespace {

// 10 frames per second: a wait of 0.2 s lasts two frames.
class VibrationManagerTest : public ::testing::Test {
protected:
    VibrationManagerTest() : engine(EngineConfig{.frameTime = 0.1f}) {}
    void SetUp() override {
        // The switch is static, so a test that turned it off would otherwise leave it off for the
        // next one.
        VibrationManager::vibrationsEnabled = true;
        Haptics::Set(&recorder);
        manager = engine.scene().CreateObject("Vibration")->AddComponent<VibrationManager>();
        engine.Step();  // start inside a running game, at frame 1
    }
    // The recorder is a member of the fixture, so the global pointer to it is cleared before the
    // fixture goes.
    void TearDown() override { Haptics::Set(nullptr); }

    std::vector<uint64_t> Frames() const {
        std::vector<uint64_t> out;
        for (const HapticPlay& p : recorder.played()) out.push_back(p.frame);
        return out;
    }

    Engine engine;
    HapticsRecorder recorder;
    VibrationManager* manager = nullptr;
};

TEST_F(VibrationManagerTest, TheLastOneCreatedBecomesTheInstance) {
    EXPECT_EQ(VibrationManager::Instance.get(), manager);
    auto* second = engine.scene().CreateObject("Second")->AddComponent<VibrationManager>();
    EXPECT_EQ(VibrationManager::Instance.get(), second);
}

// StartCoroutine runs a pattern up to its first wait, so the first play falls in the starting
// frame, counted here as 1. With 0.2 s and two plays, the plays come in frames 1 and 3, and the
// wait after the second runs out in frame 5.
TEST_F(VibrationManagerTest, APatternPlaysItsTypeThenWaitsAfterEachPlay) {
    struct Case {
        float between;
        int number;
        std::vector<uint64_t> frames;
        uint64_t endsAt;  // frame in which the routine is over
    };
    // A count of 0 or -1 plays nothing and is over in its starting frame, unlike VibrateTimes,
    // where -1 means no end.
    const Case cases[] = {
        {0.2f, 2, {1, 3}, 5},  // the routine ends only after the last wait
        {0.0f, 3, {1, 2, 3}, 4},  // a wait of 0 lasts until the next frame
        {0.2f, 0, {}, 1},
        {0.2f, -1, {}, 1},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        uint64_t begin = engine.clock().frame;
        RoutineHandle h = manager->StartCoroutine(manager->TriggerVibration(c.between, c.number, HapticTypes::LightImpact));
        while (manager->IsRunning(h)) engine.Step();
        std::vector<uint64_t> rel;
        // The cases share one engine whose clock runs on, so frames are counted from each case's
        // own start. The first case leaves the clock at 5, so the second plays in 5, 6 and 7,
        // which become 1, 2 and 3.
        for (uint64_t f : Frames()) rel.push_back(f - begin + 1);
        EXPECT_EQ(rel, c.frames) << c.between << " x" << c.number;
        EXPECT_EQ(engine.clock().frame - begin + 1, c.endsAt) << c.between << " x" << c.number;
        for (const HapticPlay& p : recorder.played()) {
            EXPECT_FALSE(p.transient);
            EXPECT_EQ(p.type, HapticTypes::LightImpact);
            EXPECT_FALSE(p.options.fallbackVibration);
            EXPECT_FALSE(p.options.gamepadRumble);
        }
    }
}

TEST_F(VibrationManagerTest, TheSwitchIsReadOnceWhenThePatternStarts) {
    RoutineHandle running = manager->StartCoroutine(manager->TriggerVibration(0.1f, 3, HapticTypes::SoftImpact));
    VibrationManager::vibrationsEnabled = false;
    RoutineHandle off = manager->StartCoroutine(manager->TriggerVibration(0.1f, 3, HapticTypes::Failure));
    EXPECT_FALSE(manager->IsRunning(off));  // nothing to wait for
    // From frame 1 this reaches frame 5; three plays with one-frame waits are over in frame 4.
    engine.RunFrames(4);
    EXPECT_FALSE(manager->IsRunning(running));
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{1, 2, 3}));  // the earlier pattern plays to its end
    for (const HapticPlay& p : recorder.played()) EXPECT_EQ(p.type, HapticTypes::SoftImpact);
}

TEST_F(VibrationManagerTest, TransientTicksIgnoreTheSwitchAndMinusOneNeverEnds) {
    VibrationManager::vibrationsEnabled = false;
    RoutineHandle three = manager->StartCoroutine(manager->VibrateTimes(0.2f, 3));
    // Ticks in frames 1, 3 and 5 and a last wait of two frames end the routine in frame 7, six
    // steps after frame 1.
    engine.RunFrames(6);
    EXPECT_FALSE(manager->IsRunning(three));
    ASSERT_EQ(recorder.played().size(), 3u);
    for (const HapticPlay& p : recorder.played()) {
        EXPECT_TRUE(p.transient);
        EXPECT_FLOAT_EQ(p.intensity, 0.4f);
        EXPECT_FLOAT_EQ(p.sharpness, 1.0f);
    }
    recorder.Clear();
    RoutineHandle endless = manager->StartCoroutine(manager->VibrateTimes(0.1f, -1));
    engine.RunFrames(50);
    EXPECT_TRUE(manager->IsRunning(endless));
    // One tick at the start and one in each of the 50 frames; clearing the recorder has also reset
    // its total.
    EXPECT_EQ(recorder.total(), 51u);
}

// 20 frames per second: jolts 0.05 s apart land in consecutive frames.
class CamVibrationTest : public ::testing::Test {
protected:
    CamVibrationTest() : engine(EngineConfig{.frameTime = 0.05f, .seed = 42}) {}
    void SetUp() override {
        camera = engine.scene().CreateObject("Main Camera");
        // The shake returns to the place the camera had when the component was created, so the
        // position is set first.
        camera->transform().localPosition = {1, 2, -10};
        shaker = camera->AddComponent<CamVibration>();
        // Four movements over 0.2 s give 0.05 s for each jolt, one frame of this engine.
        shaker->movementNumber = 4;
        shaker->vibrateTime = 0.2f;
        shaker->offsetRange = 0.5f;
        engine.Step();
    }

    Engine engine;
    GameObject* camera = nullptr;
    CamVibration* shaker = nullptr;
};

TEST_F(CamVibrationTest, JoltsAroundTheCreatedPositionAndEndsExactlyThere) {
    EXPECT_EQ(CamVibration::Instance.get(), shaker);
    const Vec3 start{1, 2, -10};
    camera->transform().SetPosition({7, 7, 7});  // moved since it was created
    RoutineHandle h = CamVibration::Instance->StartCoroutine(CamVibration::Instance->VibrateCamera());
    std::vector<Vec3> jolts;
    // The first jolt is applied inside StartCoroutine, so each position is read before its step.
    // The fourth step ends the last wait, and the routine then puts the camera back.
    for (int i = 0; i < 4; ++i) {
        jolts.push_back(camera->transform().position());
        engine.Step();
    }
    EXPECT_FALSE(shaker->IsRunning(h));
    EXPECT_EQ(camera->transform().position(), start);
    for (const Vec3& p : jolts) {
        EXPECT_LE(std::abs(p.x - start.x), 0.5f);
        EXPECT_LE(std::abs(p.y - start.y), 0.5f);
        EXPECT_EQ(p.z, start.z);
    }
    // Each jolt draws a new offset; the fixed seed makes the draws the same on every run.
    EXPECT_FALSE(jolts[0] == jolts[1]);
}

TEST_F(CamVibrationTest, NoMovementsOnlyPutsTheCameraBack) {
    shaker->movementNumber = 0;
    camera->transform().SetPosition({3, 3, 3});
    RoutineHandle h = shaker->StartCoroutine(shaker->VibrateCamera());
    EXPECT_FALSE(shaker->IsRunning(h));
    EXPECT_EQ(camera->transform().position(), (Vec3{1, 2, -10}));
}

}  // namespace
}  // namespace mw
