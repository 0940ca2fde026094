/*
 * Checks when coroutines started on a component resume, how they nest and what ends them. A
 * started routine runs at once up to its first wait; after that it moves on as the test steps the
 * engine by hand. The routines record their progress through Mark or in a counter, and the tests
 * compare it with the number of frames run. Frame 0 is the time before the first step, so a mark
 * made inside the start call reads "@0".
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/support/Probe.h"

namespace mw::test {
namespace {

// Frames of 0.1 s make the seconds waits easy to count.
class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : engine(EngineConfig{.frameTime = 0.1f, .fixedDeltaTime = 0.1f}) {}
    void SetUp() override {
        Journal().clear();
        obj = engine.scene().CreateObject("host");
        host = obj->AddComponent<Probe>();
    }
    // Frame numbers at which each mark was made.
    std::vector<std::string> marks;
    void Mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(engine.clock().frame)); }

    Engine engine;
    GameObject* obj = nullptr;
    Probe* host = nullptr;
};

TEST_F(RoutineTest, BuildingDoesNothingAndStartingRunsToTheFirstWait) {
    // The lambda is a named local because a coroutine reaches its captures through the closure
    // object, not through its own frame. A temporary lambda would be gone by the time the routine
    // resumes after its wait and uses them again.
    auto body = [this]() -> Routine {
        Mark("a");
        co_await WaitFrame{};
        Mark("b");
    };
    Routine r = body();
    EXPECT_TRUE(marks.empty());
    host->StartCoroutine(std::move(r));
    EXPECT_EQ(marks, (std::vector<std::string>{"a@0"}));
    engine.Step();
    EXPECT_EQ(marks, (std::vector<std::string>{"a@0", "b@1"}));
}

TEST_F(RoutineTest, EveryWaitResumesInItsFrame) {
    bool flag = false;
    auto body = [&]() -> Routine {
        Mark("start");
        co_await WaitSeconds{0.3f};  // started at t=0: resumes in the frame whose time reaches 0.3
        Mark("seconds");
        co_await WaitEndOfFrame{};  // same frame, after drawing
        Mark("end");
        co_await WaitUntil{[&] { return flag; }};
        Mark("until");
        co_await WaitUntil{[] { return true; }};  // already true: no frame passes
        Mark("until-now");
        co_await WaitSeconds{0};  // still waits for the next frame
        Mark("zero");
    };
    host->StartCoroutine(body());
    engine.RunFrames(3);
    // The wait on the flag began at the end of frame 3, so the change is first seen in frame 4.
    // The last wait then ends in frame 5, and the sixth frame shows that nothing more is marked.
    flag = true;
    engine.RunFrames(3);
    EXPECT_EQ(marks, (std::vector<std::string>{"start@0", "seconds@3", "end@3", "until@4", "until-now@4", "zero@5"}));
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTheTimeScale) {
    engine.SetTimeScale(0.5f);
    auto body = [&]() -> Routine {
        co_await WaitRealSeconds{0.2f};
        Mark("real");
        co_await WaitSeconds{0.2f};
        Mark("scaled");
    };
    host->StartCoroutine(body());
    engine.RunFrames(8);
    // Real time passes 0.1 s a frame, so 0.2 s end in frame 2. Scaled time passes 0.1 * 0.5 = 0.05
    // s a frame, so the next 0.2 s take four frames more and end in frame 6.
    EXPECT_EQ(marks, (std::vector<std::string>{"real@2", "scaled@6"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndReturnToTheCaller) {
    auto quick = [&]() -> Routine {
        Mark("quick");
        co_return;
    };
    auto slow = [&]() -> Routine {
        Mark("slow-in");
        co_await WaitFrame{};
        Mark("slow-out");
    };
    auto outer = [&]() -> Routine {
        co_await quick();  // ends without waiting: the caller goes on in this frame
        Mark("after-quick");
        co_await slow();
        Mark("after-slow");
        // Building the routine marks nothing; its body begins at the co_await below, still in
        // frame 1, so "slow-in" comes after "after-slow".
        Routine kept = slow();
        co_await kept;
        Mark("done");
    };
    host->StartCoroutine(outer());
    engine.RunFrames(3);
    EXPECT_EQ(marks, (std::vector<std::string>{"quick@0", "after-quick@0", "slow-in@0", "slow-out@1", "after-slow@1",
                                               "slow-in@1", "slow-out@2", "done@2"}));
}

TEST_F(RoutineTest, StopEndsOneRoutineAndStopAllEndsEvery) {
    int a = 0, b = 0;
    auto count = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await WaitFrame{};
        }
    };
    RoutineHandle ha = host->StartCoroutine(count(a));
    host->StartCoroutine(count(b));
    engine.RunFrames(2);
    host->StopCoroutine(ha);
    EXPECT_FALSE(host->IsRunning(ha));
    engine.RunFrames(2);
    // One count in the start call and one in each of the two frames before the stop; b goes on for
    // two frames more and reaches 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllCoroutines();
    engine.RunFrames(2);
    EXPECT_EQ(b, 5);
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    int n = 0;
    auto count = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await WaitFrame{};
        }
    };
    host->StartCoroutine(count());
    engine.Step();
    obj->SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(n, 2);
    obj->SetActive(true);
    engine.Step();
    EXPECT_EQ(n, 2);  // not restarted by reactivation

    // An inactive component starts nothing.
    obj->SetActive(false);
    host->StartCoroutine(count());
    EXPECT_EQ(n, 2);
    obj->SetActive(true);

    host->StartCoroutine(count());
    EXPECT_EQ(n, 3);
    engine.scene().Destroy(obj);
    engine.RunFrames(2);
    // The third start counted to 3, and the frame that carries out the destruction adds one more.
    EXPECT_EQ(n, 4);  // ran in the frame it was destroyed in, then never again
    EXPECT_EQ(engine.scene().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
    auto body = [&]() -> Routine {
        Mark("a");
        obj->SetActive(false);
        Mark("b");  // runs on until its next wait
        co_await WaitFrame{};
        Mark("never");
    };
    host->StartCoroutine(body());
    engine.RunFrames(2);
    EXPECT_EQ(marks, (std::vector<std::string>{"a@0", "b@0"}));
}

TEST_F(RoutineTest, DisablingTheComponentEndsItsRoutines) {
    int n = 0;
    auto count = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await WaitFrame{};
        }
    };
    host->StartCoroutine(count());
    host->SetEnabled(false);
    engine.RunFrames(2);
    // The single count comes from the start call, which ran before the component was disabled.
    EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace mw::test
