// The shared value operations and the tween and timing routines, at 10
// frames per second so that each frame adds 0.1 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Slider.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/Probe.h"
#include "ui/Helper.h"

namespace mw::test {

// Notes a text as it stands before the frame is drawn.
class HelperTextWatcher : public Component {
    MW_COMPONENT(HelperTextWatcher, Component)
public:
    Ref<Text> watched;
    std::vector<std::string> seen;

protected:
    // Runs after the frame's routines but before anything a routine does at the end of the frame,
    // so a text written there is first noted one frame later.
    void LateUpdate() override { seen.push_back(watched ? watched->text : "<gone>"); }
};
MW_DEFINE_COMPONENT(HelperTextWatcher) {}

namespace {

TEST(HelperValueTest, VectorsAndPercentages) {
    EXPECT_EQ(Helper::GetVectorX(2), (Vec3{2, 0, 0}));
    EXPECT_EQ(Helper::GetVectorY(2), (Vec3{0, 2, 0}));
    EXPECT_EQ(Helper::GetVectorZ(2), (Vec3{0, 0, 2}));
    EXPECT_EQ(Helper::GetVector3(1, 2, 3), (Vec3{1, 2, 3}));

    // The flags name the axes that take the two input components in order: with x and z, {4, 5}
    // becomes {4, 0, 5}. The pair x and y is tried first, so setting all three flags gives the
    // same as these two. Fewer than two flags give the zero vector.
    struct Case {
        bool x, y, z;
        Vec3 result;
    };
    const Case cases[] = {
        {true, true, true, {4, 5, 0}},  // the first rule wins
        {true, true, false, {4, 5, 0}},  {true, false, true, {4, 0, 5}}, {false, true, true, {0, 4, 5}},
        {true, false, false, {0, 0, 0}}, {false, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Helper::GetVector3FromVector2({4, 5}, c.x, c.y, c.z), c.result) << c.x << c.y << c.z;

    // The result is a fraction of the range: (15 - 10) / (20 - 10) = 0.5. GetPercent differs in
    // scale, as 5 of 10 gives 50.
    EXPECT_FLOAT_EQ(Helper::GetPercentFromRange(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(Helper::GetPercentFromRange(15, 10, 20), 0.5f);
    EXPECT_FLOAT_EQ(Helper::GetPercentFromRange(25, 10, 20), 1.5f);  // not clamped
    EXPECT_FLOAT_EQ(Helper::GetPercent(5, 10), 50);
    // A zero divisor gives 0 rather than an infinity or NaN.
    EXPECT_EQ(Helper::GetPercentFromRange(3, 2, 2), 0);
    EXPECT_EQ(Helper::GetPercent(3, 0), 0);
}

TEST(HelperValueTest, NonRepeatedNumbersAndTheRangesThatHaveNone) {
    Engine engine(EngineConfig{.seed = 3});
    std::vector<int> list;
    Result<int> first = Helper::GetNonRepeatedNumber(list, 0, 3);
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(*first >= 0 && *first < 3);
    EXPECT_EQ(list, (std::vector<int>{*first}));

    // Only 2 is left in the range from 0 up to but not including 3, so the result is certain
    // whatever the seed. The drawn number is also appended to the list.
    list = {0, 1};
    EXPECT_EQ(Helper::GetNonRepeatedNumber(list, 0, 3).value(), 2);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2}));

    std::vector<int> drawn;
    // Six draws from a range of six numbers must use up each one, so the set check holds for any
    // random order.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Helper::GetNonRepeatedNumber(drawn, 10, 16).ok());
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), (std::set<int>{10, 11, 12, 13, 14, 15}));

    // Nothing left to draw: an error, and the list stays as it was.
    struct Case {
        std::vector<int> list;
        int min, max;
    };
    // The second list has five entries, with 1 twice and 7 outside the range, so counting entries
    // is not enough to tell what is left: the range is used up because 0, 1 and 2 all occur. The
    // last two ranges are empty and reversed, and hold no number even with an empty list.
    const Case none[] = {{{0, 1, 2}, 0, 3}, {{2, 0, 1, 1, 7}, 0, 3}, {{}, 4, 4}, {{}, 5, 1}};
    for (const Case& c : none) {
        std::vector<int> l = c.list;
        Result<int> r = Helper::GetNonRepeatedNumber(l, c.min, c.max);
        ASSERT_FALSE(r.ok()) << c.min << ".." << c.max;
        EXPECT_EQ(r.error().where, "GetNonRepeatedNumber");
        // The message quotes the range in half-open form, for example "[0, 3)".
        EXPECT_NE(r.error().message.find("[" + std::to_string(c.min) + ", " + std::to_string(c.max) + ")"),
                  std::string::npos);
        EXPECT_EQ(l, c.list);
    }
}

TEST(HelperValueTest, WholeNumberFormat) {
    EXPECT_EQ(Helper::FormatWhole(0), "0");
    EXPECT_EQ(Helper::FormatWhole(2.4f), "2");
    // Halves round away from zero, in both directions.
    EXPECT_EQ(Helper::FormatWhole(2.5f), "3");
    EXPECT_EQ(Helper::FormatWhole(-2.5f), "-3");
    // Rounding -0.4 gives a negative zero in floating point, which must not be printed as "-0".
    EXPECT_EQ(Helper::FormatWhole(-0.4f), "0");
    EXPECT_EQ(Helper::FormatWhole(1234567), "1234567");
}

class HelperRoutineTest : public ::testing::Test {
protected:
    // Ten frames make one second, so a tween of duration 1 is at blend 0.1 * k after k frames. The
    // fixed step is as long as a frame, which gives one physics step a frame.
    HelperRoutineTest() : engine(EngineConfig{.frameTime = 0.1f, .fixedDeltaTime = 0.1f, .seed = 11}) {}
    void SetUp() override {
        host = engine.scene().CreateObject("host")->AddComponent<Probe>();
        engine.Step();  // routines start inside a running game, at frame 1
    }
    // SetUp has already stepped once, so the first frame a test steps is marked @2.
    std::string Mark(const std::string& m) { return m + "@" + std::to_string(engine.clock().frame); }

    Engine engine;
    Probe* host = nullptr;
};

// These flatten different value types to plain floats, so one table and one comparison loop can
// serve all the tweens.
std::vector<float> Floats(Vec3 v) { return {v.x, v.y, v.z}; }
std::vector<float> Floats(Color c) { return {c.r, c.g, c.b, c.a}; }
std::vector<float> Floats(Vec3 v, Quat q) { return {v.x, v.y, v.z, q.x, q.y, q.z, q.w}; }

TEST_F(HelperRoutineTest, TweensStartAtTheStartValueBlendByElapsedAndEndExactly) {
    GameObject* go = engine.scene().CreateObject("go");
    auto* slider = engine.scene().CreateObject("slider")->AddComponent<Slider>();
    auto* image = engine.scene().CreateObject("image")->AddComponent<Image>();
    auto* sprite = engine.scene().CreateObject("sprite")->AddComponent<SpriteRenderer>();
    const Vec3 from{1, 2, 3}, to{11, -18, 8};
    const Quat q0 = Quat::FromZDegrees(10), q1 = Quat::FromZDegrees(100);
    const Color red{1, 0, 0, 1};

    struct Case {
        const char* name;
        // Must set the state before it creates the routine, since most of the tweens read their
        // start value from the object.
        std::function<Routine()> start;  // also sets the object's state first
        std::function<std::vector<float>()> read;
        std::function<std::vector<float>(float)> at;  // expected at blend t
    };
    // Each row gives a tween of one second and its expected value at blend t. The fades start from
    // a red object and yet run between white and clear, so they replace the object's colour
    // instead of scaling its alpha. The slider's last argument, 500, must leave its maximum at
    // 100, which is why that maximum is part of the values read.
    const std::vector<Case> cases = {
        {"IEMove", [&] { go->transform().SetPosition(from); return Helper::IEMove(go, to, 1); },
         [&] { return Floats(go->transform().position()); }, [&](float t) { return Floats(Lerp(from, to, t)); }},
        {"IEMoveWithRigidbody3D",
         [&] { go->transform().SetPosition(from); return Helper::IEMoveWithRigidbody3D(go, to, 1); },
         [&] { return Floats(go->transform().position()); }, [&](float t) { return Floats(Lerp(from, to, t)); }},
        {"IEMoveRotate",
         [&] {
             go->transform().SetPosition(from);
             go->transform().SetRotation(q0);
             return Helper::IEMoveRotate(go, to, q1, 1);
         },
         [&] { return Floats(go->transform().position(), go->transform().rotation()); },
         [&](float t) { return Floats(Lerp(from, to, t), Nlerp(q0, q1, t)); }},
        {"IEScale", [&] { go->transform().localScale = from; return Helper::IEScale(go, to, 1); },
         [&] { return Floats(go->transform().localScale); }, [&](float t) { return Floats(Lerp(from, to, t)); }},
        {"IEScale from",  // the object's own scale is not read: it jumps to _from
         [&] { go->transform().localScale = {7, 7, 7}; return Helper::IEScale(go, from, to, 1); },
         [&] { return Floats(go->transform().localScale); }, [&](float t) { return Floats(Lerp(from, to, t)); }},
        {"IEMoveSliderValue",
         [&] {
             // The maximum is set first, so that the start value of 10 lies below it.
             slider->maxValue = 100;
             slider->SetValue(10);
             return Helper::IEMoveSliderValue(slider, 60, 1, 500);
         },
         [&] { return std::vector<float>{slider->value(), slider->maxValue}; },
         [&](float t) { return std::vector<float>{Lerp(10.0f, 60.0f, t), 100}; }},
        {"IEFade image out", [&] { image->color = red; return Helper::IEFade(image, true, 1); },
         [&] { return Floats(image->color); },
         [&](float t) { return Floats(Lerp(Color::White(), Color::Clear(), t)); }},
        {"IEFade sprite in", [&] { sprite->color = red; return Helper::IEFade(sprite, false, 1); },
         [&] { return Floats(sprite->color); },
         [&](float t) { return Floats(Lerp(Color::Clear(), Color::White(), t)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineHandle h = host->StartCoroutine(c.start());
        // StartCoroutine runs the routine up to its first wait, so the start value is there before
        // any frame. It is compared exactly, as is the target at the end.
        EXPECT_EQ(c.read(), c.at(0));  // the start value itself, at once
        for (int k = 1; k <= 9; ++k) {
            engine.Step();
            std::vector<float> got = c.read(), want = c.at(0.1f * k);
            ASSERT_EQ(got.size(), want.size());
            // In between, the elapsed time is a sum of frame times while the expected blend is a
            // product, so the two may differ by rounding.
            for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "t=0." << k;
            EXPECT_TRUE(host->IsRunning(h));
        }
        engine.Step();  // elapsed reaches 1 s: the exact target, and the end
        EXPECT_EQ(c.read(), c.at(1));
        EXPECT_FALSE(host->IsRunning(h));
    }
}

TEST_F(HelperRoutineTest, NoDurationSetsTheTargetAndANestingCallerGoesOnInTheSameFrame) {
    GameObject* go = engine.scene().CreateObject("go");
    auto* image = engine.scene().CreateObject("image")->AddComponent<Image>();
    image->color = {1, 0, 0, 1};
    std::vector<std::string> marks;
    // The coroutine reaches its captures through the lambda object, not through a copy. The lambda
    // therefore has a name and lives to the end of the test; a temporary one would be gone when
    // the routine resumes.
    auto caller = [&]() -> Routine {
        co_await WaitFrame{};
        marks.push_back(Mark("before"));
        // A duration of zero or less sets the target without waiting, so all three nested routines
        // end within frame 2.
        co_await Helper::IEMove(go, {4, 5, 6}, 0);
        co_await Helper::IEScale(go, {1, 1, 1}, {2, 2, 2}, -1);
        co_await Helper::IEFade(image, true, 0);
        marks.push_back(Mark("after"));
    };
    host->StartCoroutine(caller());
    engine.Step();
    EXPECT_EQ(marks, (std::vector<std::string>{"before@2", "after@2"}));
    EXPECT_EQ(go->transform().position(), (Vec3{4, 5, 6}));
    EXPECT_EQ(go->transform().localScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(image->color, Color::Clear());
}

TEST_F(HelperRoutineTest, TheBodyMovesThroughMoveToRequestsAndTheCallerWaitsForTheLast) {
    GameObject* go = engine.scene().CreateObject("body");
    // The depth of 5 differs from the target's 9, which shows at the end that the body moves in x
    // and y only.
    go->transform().SetPosition({0, 0, 5});
    auto* body = go->AddComponent<Rigidbody2D>();
    std::vector<std::string> marks;
    auto caller = [&]() -> Routine {
        // A move request takes effect in the next physics step. The routine asks for the start
        // position at once, then for the target after one frame, and ends there without waiting
        // for the step that carries it out.
        co_await Helper::IEMoveWithRigidbody2D(body, {2, 4, 9}, 0.1f);
        marks.push_back(Mark("arrived"));
    };
    host->StartCoroutine(caller());
    EXPECT_TRUE(body->hasPendingMove());  // the start position, asked of the next step
    EXPECT_EQ(go->transform().position(), (Vec3{0, 0, 5}));
    engine.Step();  // the step keeps it at the start; then elapsed reaches 0.1 s
    // The caller goes on when the last request is made, so "arrived" is marked while the object
    // still stands at its start.
    EXPECT_EQ(marks, (std::vector<std::string>{"arrived@2"}));
    EXPECT_TRUE(body->hasPendingMove());
    EXPECT_EQ(go->transform().position(), (Vec3{0, 0, 5}));
    engine.Step();
    EXPECT_EQ(go->transform().position(), (Vec3{2, 4, 5}));  // x and y only
}

TEST_F(HelperRoutineTest, CountingTextShowsTheStartThenRoundedStepsThenTheEnd) {
    auto* text = engine.scene().CreateObject("count")->AddComponent<Text>();
    auto* watcher = engine.scene().CreateObject("watcher")->AddComponent<HelperTextWatcher>();
    watcher->watched = text;
    struct Case {
        int a, b;
        float delay;  // < 0: the form without a delay
        std::vector<std::string> seen;  // before each frame's drawing
        std::string last;
    };
    // Each entry is one frame of a one-second count. From 0 to 4 the steps are 0, 0.4, 0.8, 1.2,
    // 1.6, 2.0 and so on, rounded to 0, 0, 1, 1, 2, 2. The end value is written after the last
    // frame's sample, so it appears only in the final text. A delay of 0.3 s leaves the old "x"
    // for three frames.
    const Case cases[] = {
        {0, 10, -1, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "10"},
        {10, 0, -1, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}, "0"},
        {0, 4, -1, {"0", "0", "1", "1", "2", "2", "2", "3", "3", "4"}, "4"},
        {0, 10, 0.3f, {"x", "x", "x", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " to " + std::to_string(c.b));
        text->text = "x";
        // Started in the routines phase, as a game routine would.
        auto starter = [](Ref<Text> t, Case k) -> Routine {
            co_await WaitFrame{};
            if (k.delay < 0)
                co_await Helper::IEIncrementTextValue(t, k.a, k.b, 1);
            else
                co_await Helper::IEIncrementTextValue(t, k.a, k.b, 1, k.delay);
        };
        RoutineHandle h = host->StartCoroutine(starter(text, c));
        // Drops the samples of the case before, so the list starts with this routine's first
        // frame.
        watcher->seen.clear();
        while (host->IsRunning(h)) engine.Step();
        EXPECT_EQ(watcher->seen, c.seen);
        EXPECT_EQ(text->text, c.last);  // set at the end of the last frame
    }
}

TEST_F(HelperRoutineTest, TheTypewriterSpendsAFramePlusTheLetterTimeOnEachUnit) {
    auto* text = engine.scene().CreateObject("line")->AddComponent<Text>();
    struct Case {
        std::string line;
        std::vector<std::string> byFrame;  // the text after each frame, from the start frame on
    };
    // 0.2 s per letter at 0.1 s frames: one frame, then two more.
    const Case cases[] = {
        {"ab", {"a", "a", "a", "ab", "ab", "ab"}},
        {"a\xF0\x9F\x98\x80", {"a", "a", "a", "a", "a", "a", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80",
                               "a\xF0\x9F\x98\x80"}},  // two units: whole at the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        text->text = "old";
        RoutineHandle h = host->StartCoroutine(Helper::IETextWriter(text, c.line, 0.2f));
        // The first unit is written when the routine starts, so the list begins before any step.
        std::vector<std::string> byFrame{text->text};
        while (host->IsRunning(h)) {
            engine.Step();
            // The frame in which the routine ends adds no entry, so the length is three times the
            // number of units.
            if (host->IsRunning(h)) byFrame.push_back(text->text);
        }
        EXPECT_EQ(byFrame, c.byFrame);  // ends one frame plus the letter time after the last unit
    }
    text->text = "old";
    // With no units to write, the routine clears the old text and ends without waiting.
    RoutineHandle empty = host->StartCoroutine(Helper::IETextWriter(text, "", 0.2f));
    EXPECT_FALSE(host->IsRunning(empty));
    EXPECT_EQ(text->text, "");
}

TEST_F(HelperRoutineTest, ActiveStateChangesAfterTheDelay) {
    GameObject* go = engine.scene().CreateObject("thing");
    host->StartCoroutine(Helper::IEChangeActiveState(go, false, 0.3f));
    std::vector<bool> active;
    for (int i = 0; i < 4; ++i) {
        engine.Step();
        active.push_back(go->activeSelf());
    }
    // The 0.3 s are reached in the third frame, so the first two samples are still active.
    EXPECT_EQ(active, (std::vector<bool>{true, true, false, false}));
    // Even a delay of zero waits for the next frame, unlike the tweens, which finish at once
    // without a duration.
    host->StartCoroutine(Helper::IEChangeActiveState(go, true, 0));
    EXPECT_FALSE(go->activeSelf());
    engine.Step();
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(HelperRoutineTest, CameraVibrateLeavesTheCameraAtTheSeventhOffset) {
    GameObject* camObject = engine.scene().CreateObject("Main Camera");
    // A position away from the origin shows whether offsets are added to it or replace it.
    camObject->transform().localPosition = {3, -1, -10};
    // The routine is given no camera, so it has to find this one through the main flag.
    camObject->AddComponent<Camera>()->isMain = true;
    RoutineHandle h = host->StartCoroutine(Helper::CameraVibrate());
    // The first offset is applied at the start, before any step.
    std::vector<Vec3> offsets{camObject->transform().localPosition};
    while (host->IsRunning(h)) {
        engine.Step();
        offsets.push_back(camObject->transform().localPosition);
    }
    ASSERT_EQ(offsets.size(), 8u);  // seven offsets, 0.02 s apart: one a frame here
    // The eighth entry comes from the step that only ends the last wait, so it repeats the seventh
    // and is removed before the checks.
    EXPECT_EQ(offsets[7], offsets[6]);  // not moved back
    offsets.pop_back();
    // Each position is measured from the original one, so offsets must not add up: seven in a row
    // still stay within 0.2 on x and y. Depth is never touched, and no offset may be zero on both
    // axes.
    for (const Vec3& p : offsets) {
        EXPECT_LE(std::abs(p.x - 3), 0.2f + 1e-6f);
        EXPECT_LE(std::abs(p.y + 1), 0.2f + 1e-6f);
        EXPECT_EQ(p.z, -10);
        EXPECT_FALSE(p == (Vec3{3, -1, -10}));
    }
    // Three different x values show that each offset is drawn anew.
    EXPECT_EQ(std::set<float>({offsets[0].x, offsets[1].x, offsets[2].x}).size(), 3u);
}

}  // namespace
}  // namespace mw::test
