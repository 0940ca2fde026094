/*
 * Plays small controllers and clips, written as JSON in each test, on a real engine and checks
 * state, time, curves and events frame by frame. The fixture loads the records, spawns an actor
 * and keeps pointers to its Animator and its probe. Clip events reach the probe, which logs them
 * and can run a test's action in the middle of a frame, so the order of effects can be observed.
 * Frames last 0.25 s, and the expected values follow from that, as a one-second clip moves on by a
 * quarter of its length per frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/animation/Animator.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "tests/support/TestRecords.h"

namespace mw::test {

// Receives clip events on the animated object: logs their string value, runs
// an action named by it, and holds the timeline on "Hold".
class AnimProbe : public Component {
    MW_COMPONENT(AnimProbe, Component)
public:
    // Set by curves through the property "AnimProbe.glow", to show that a component's value can be
    // animated like a transform.
    float glow = 0;
    std::vector<std::string> log;
    std::vector<AnimationEvent> received;
    // Looked up by the event's string, so a test can make one particular event deactivate, destroy
    // or redirect the actor.
    std::map<std::string, std::function<void()>> actions;
    std::vector<std::string>* mirror = nullptr;  // outlives the probe

    // The action runs last, after the event is recorded, so the log is complete even when the
    // action destroys or stops the object that received it.
    void Mark(const AnimationEvent& e) {
        log.push_back(e.stringParameter);
        if (mirror) mirror->push_back(e.stringParameter);
        received.push_back(e);
        if (auto it = actions.find(e.stringParameter); it != actions.end()) it->second();
    }
    // Stops the timeline from within an event, by setting the speed of the Animator on the same
    // object to 0.
    void Hold() {
        log.push_back("hold");
        GetComponent<Animator>()->speed = 0;
    }
};

// A second kind of receiver, to show every component gets the call.
class AnimEcho : public Component {
    MW_COMPONENT(AnimEcho, Component)
public:
    int calls = 0;
    // Takes no parameter although AnimProbe's Mark takes the event; both forms can be registered
    // under one operation name.
    void Mark() { ++calls; }
};

// The names given here are the ones clips use: an event's "function" names an operation, and a
// curve's "property" names the component type and its property.
MW_DEFINE_COMPONENT(AnimProbe) {
    t.Op("Mark", &AnimProbe::Mark);
    t.Op("Hold", &AnimProbe::Hold);
    t.Property("glow", [](const AnimProbe& p) { return p.glow; }, [](AnimProbe& p, float v) { p.glow = v; });
}

MW_DEFINE_COMPONENT(AnimEcho) { t.Op("Mark", &AnimEcho::Mark); }

namespace {

// Whether a warning line contains `text`.
bool Warned(const LogCapture& logs, std::string_view text) {
    // Looks at every captured line, so the order and number of warnings must be checked separately
    // with Count.
    for (const LogLine& l : logs.lines())
        if (l.level == LogLevel::Warning && l.text.find(text) != std::string::npos) return true;
    return false;
}

// The actor carries two receivers, and its child Arm has a probe of its own, which shows whether
// events stay on the animated object. Hand has no components and serves as a target for the
// "active" curve.
const char* kActor = R"({"template": "actor", "root": {
  "name": "Actor",
  "components": [{"type": "Animator", "controller": "ctrl"}, {"type": "AnimProbe"}, {"type": "AnimEcho"}],
  "children": [{"name": "Arm", "components": [{"type": "AnimProbe"}],
                "children": [{"name": "Hand"}]}]}})";

// Frames of a quarter second: clip times add up exactly.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : engine(EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 1.0f, .maxFrameTime = 1.0f}) {}

    // Loads the records (a JSON list) with the actor template and spawns one actor.
    void Spawn(const std::string& records) {
        // Must run before anim, probe or actor are used. The controller in the records has to have
        // the id "ctrl", since the template refers to it by that name.
        MemoryFiles files;
        files.Add("content/anim.json", R"({"records": [)" + records + "]}");
        files.Add("content/actor.json", kActor);
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        Respawn();
    }
    // Another actor from the same content.
    void Respawn() {
        // The previous actor is not removed; the fixture's pointers just move on to the new one,
        // whose Animator begins afresh with default parameters.
        actor = Instantiate(*content->FindTemplate("actor"));
        ASSERT_TRUE(actor);
        anim = actor->GetComponent<Animator>();
        probe = actor->GetComponent<AnimProbe>();
    }

    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* actor = nullptr;
    Animator* anim = nullptr;
    AnimProbe* probe = nullptr;
};

using Log = std::vector<std::string>;

// Covers the typed getters and setters, including a bool getter that also reads triggers. Faulty
// names or kinds warn and change nothing, so game code that misspells a parameter goes on running.
TEST_F(AnimationTest, ParametersStartAtTheirDefaultsAndUnknownNamesWarnOnce) {
    Spawn(R"({"type": "AnimatorController", "id": "ctrl",
      "parameters": [{"name": "count", "kind": "int", "default": 3}, {"name": "on", "kind": "bool", "default": true},
                     {"name": "level", "kind": "float", "default": 0.5}, {"name": "go", "kind": "trigger"}],
      "layers": [{"states": [{"name": "Idle"}]}]})");
    EXPECT_EQ(anim->GetInteger("count"), 3);
    EXPECT_TRUE(anim->GetBool("on"));
    EXPECT_FLOAT_EQ(anim->GetFloat("level"), 0.5f);
    EXPECT_FALSE(anim->GetBool("go"));
    anim->SetInteger("count", -4);
    anim->SetFloat("level", 2.5f);
    EXPECT_EQ(anim->GetInteger("count"), -4);
    EXPECT_FLOAT_EQ(anim->GetFloat("level"), 2.5f);
    EXPECT_TRUE(anim->HasParameter("go"));

    LogCapture logs;
    EXPECT_FALSE(anim->HasParameter("nope"));  // asking is not a fault
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);
    anim->SetBool("nope", true);
    anim->SetBool("nope", true);
    // An unknown parameter reads as 0. With the two SetBool calls this is the third use of the
    // name, yet the warning count stays at one.
    EXPECT_EQ(anim->GetFloat("nope"), 0);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Warned(logs, "no parameter 'nope'"));
    anim->SetBool("count", true);  // wrong kind: ignored
    EXPECT_EQ(anim->GetInteger("count"), -4);
    EXPECT_TRUE(Warned(logs, "'count' is int, not bool"));

    // A clipless state: length 0 and over at once.
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle");
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(0), 0);
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime(0), 1);
}

// A trigger is cleared by the transition that tests it, and only when that transition is really
// taken. Here it first waits for a second condition and survives three frames.
TEST_F(AnimationTest, ATriggerStaysSetUntilATransitionThatTestsItIsTaken) {
    Spawn(R"({"type": "AnimatorController", "id": "ctrl",
      "parameters": [{"name": "go", "kind": "trigger"}, {"name": "other", "kind": "trigger"},
                     {"name": "ready", "kind": "bool"}],
      "layers": [{"states": [
        {"name": "Idle", "transitions": [{"to": "Moving", "conditions": [{"parameter": "go"}, {"parameter": "ready"}]}]},
        {"name": "Moving"}]}]})");
    anim->SetTrigger("go");
    anim->SetTrigger("other");
    engine.RunFrames(3);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_TRUE(anim->GetBool("go"));  // not consumed by a transition that did not go

    anim->SetBool("ready", true);
    // Now both conditions hold. The transition clears "go", which it tested, and leaves "other"
    // set, so that one needs ResetTrigger.
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Moving"));
    EXPECT_FALSE(anim->GetBool("go"));
    EXPECT_TRUE(anim->GetBool("other"));  // not tested by it
    anim->ResetTrigger("other");
    EXPECT_FALSE(anim->GetBool("other"));
}

// Each row makes a controller whose one transition tests parameter p, sets p, and runs one frame.
// The rows with equal values show that greater is strict: 2 is not greater than 2, nor 0.5 than
// 0.5.
TEST_F(AnimationTest, ConditionsCompareParameters) {
    struct Case {
        const char* kind;
        const char* condition;  // members after "parameter"
        std::function<void(Animator&)> set;
        bool goes;
    };
    const Case cases[] = {
        {"int", R"("is": "greater", "value": 2)", [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int", R"("is": "greater", "value": 2)", [](Animator& a) { a.SetInteger("p", 2); }, false},
        {"int", R"("is": "less", "value": 2)", [](Animator& a) { a.SetInteger("p", 1); }, true},
        {"int", R"("is": "equals", "value": 2)", [](Animator& a) { a.SetInteger("p", 2); }, true},
        {"int", R"("is": "equals", "value": 2)", [](Animator& a) { a.SetInteger("p", 3); }, false},
        {"int", R"("is": "notEquals", "value": 2)", [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int", R"("is": "notEquals", "value": 2)", [](Animator& a) { a.SetInteger("p", 2); }, false},
        {"float", R"("is": "greater", "value": 0.5)", [](Animator& a) { a.SetFloat("p", 0.75f); }, true},
        {"float", R"("is": "greater", "value": 0.5)", [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
        {"float", R"("is": "less", "value": 0.5)", [](Animator& a) { a.SetFloat("p", 0.25f); }, true},
        {"bool", R"("is": "false")", [](Animator& a) { a.SetBool("p", false); }, true},
        {"bool", R"("is": "false")", [](Animator& a) { a.SetBool("p", true); }, false},
        {"bool", R"("is": "true")", [](Animator& a) { a.SetBool("p", true); }, true},
        {"bool", "", [](Animator& a) { a.SetBool("p", false); }, false},  // "true" when left out
        {"trigger", "", [](Animator& a) { a.SetTrigger("p"); }, true},
        {"trigger", R"("is": "set")", [](Animator&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.condition);
        // The comma is added only when there is something after "parameter". A "less" row gives
        // {"parameter": "p", "is": "less", "value": 2}, and an empty row gives {"parameter": "p"},
        // which tests for true or set.
        std::string cond = std::string(R"({"parameter": "p")") + (*c.condition ? ", " : "") + c.condition + "}";
        Spawn(std::string(R"({"type": "AnimatorController", "id": "ctrl",
          "parameters": [{"name": "p", "kind": ")") +
              c.kind + R"("}],
          "layers": [{"states": [{"name": "Idle", "transitions": [{"to": "Done", "conditions": [)" +
              cond + R"(]}]}, {"name": "Done"}]}]})");
        c.set(*anim);
        engine.Step();
        EXPECT_EQ(anim->IsInState("Done"), c.goes);
        // The next Spawn replaces the content, which holds the controller this actor plays, so the
        // actor goes first. Destroy takes effect at the end of a frame, hence the extra step.
        engine.scene().Destroy(actor);
        engine.Step();
    }
}

// Time is not lost at a transition: the part of the frame before the exit time belongs to the old
// state and the part after it to the new one.
TEST_F(AnimationTest, ExitTimeLeavesAtItsPointAndTheNextStateGetsTheRestOfTheFrame) {
    Spawn(R"({"type": "AnimationClip", "id": "one", "length": 1},
      {"type": "AnimatorController", "id": "ctrl", "parameters": [{"name": "gate", "kind": "bool"}],
       "layers": [{"states": [
         {"name": "A", "clip": "one", "transitions": [{"to": "B", "exitTime": 0.6}]},
         {"name": "B", "clip": "one", "transitions": [{"to": "C", "exitTime": 1, "conditions": [{"parameter": "gate"}]}]},
         {"name": "C", "clip": "one"}]}]})");
    // Two frames bring A to 0.5, still short of its exit time of 0.6.
    engine.RunFrames(2);
    EXPECT_TRUE(anim->IsInState("A"));
    engine.Step();  // 0.5 -> 0.75 crosses 0.6
    EXPECT_TRUE(anim->IsInState("B"));
    // The frame would have ended at 0.75. A left at 0.6, so B received the remaining 0.15.
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.15, 1e-5);

    // Four frames add one second to 0.15. The exit time of 1 passes on the way, but the transition
    // also needs its condition.
    engine.RunFrames(4);  // past B's exit time, but the gate is shut
    EXPECT_TRUE(anim->IsInState("B"));
    EXPECT_NEAR(anim->GetNormalizedTime(), 1.15, 1e-5);  // a held non-looping state keeps counting
    anim->SetBool("gate", true);
    // The exit time is already behind, so B leaves at the start of the frame and C gets all of it,
    // which gives 0.25 and not 0.
    engine.Step();
    EXPECT_TRUE(anim->IsInState("C"));
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.25, 1e-5);
}

// Transitions from any state are tried before those of the current state. Without toSelf they do
// not lead into the state already playing, or a bool that stays true would restart it each frame.
TEST_F(AnimationTest, AnyStateTransitionsComeFirstAndReenterOnlyWhenAskedTo) {
    Spawn(R"({"type": "AnimationClip", "id": "one", "length": 1},
      {"type": "AnimatorController", "id": "ctrl",
       "parameters": [{"name": "hurt", "kind": "bool"}, {"name": "hit", "kind": "trigger"},
                      {"name": "reset", "kind": "trigger"}],
       "layers": [{"defaultState": "Walk", "states": [
         {"name": "Run", "clip": "one"},
         {"name": "Walk", "clip": "one", "transitions": [{"to": "Run", "conditions": [{"parameter": "hit"}]}]},
         {"name": "Hurt", "clip": "one"}],
         "anyState": [{"to": "Hurt", "conditions": [{"parameter": "hurt"}]},
                      {"to": "Walk", "toSelf": true, "conditions": [{"parameter": "reset"}]}]}]})");
    EXPECT_TRUE(anim->IsInState("Walk"));  // defaultState, not the first state
    anim->SetBool("hurt", true);
    anim->SetTrigger("hit");
    // Both "hurt" and "hit" could lead out of Walk. The any-state one wins, and "hit" stays set
    // because its transition was not taken.
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Hurt"));
    EXPECT_TRUE(anim->GetBool("hit"));
    // Three frames have now been spent in Hurt, counting the one that entered it, so the time is
    // 0.75. A restart per frame would have held it at 0.25.
    engine.RunFrames(2);
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.75, 1e-5);  // the bool that still holds does not restart it

    anim->SetBool("hurt", false);
    // Left set, "hit" would lead on from Walk to Run as soon as Walk is reached.
    anim->ResetTrigger("hit");
    anim->SetTrigger("reset");
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Walk"));
    engine.Step();
    anim->SetTrigger("reset");  // toSelf: restarts the state it is in
    // Walk had reached 0.5 after two frames. The restart puts it back to 0 and this frame adds
    // 0.25; without it the time would be 0.75.
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Walk"));
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.25, 1e-5);
}

// A speed of 0 suspends the Animator as a whole, so other code may move the object meanwhile, and
// playing on starts from the exact time where it stopped.
TEST_F(AnimationTest, SpeedZeroFreezesTimeCurvesAndEventsUntilResumed) {
    Spawn(R"({"type": "AnimationClip", "id": "slide", "length": 1,
       "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 10]]}],
       "events": [{"time": 0.5, "function": "Mark", "string": "half"}]},
      {"type": "AnimatorController", "id": "ctrl", "parameters": [{"name": "go", "kind": "trigger"}],
       "layers": [{"states": [{"name": "A", "clip": "slide",
                               "transitions": [{"to": "B", "conditions": [{"parameter": "go"}]}]}, {"name": "B"}]}]})");
    engine.Step();
    // The curve runs from 0 to 10 in one second, so a quarter of a second gives 2.5.
    EXPECT_FLOAT_EQ(actor->transform().localPosition.x, 2.5f);

    anim->speed = 0;
    anim->SetTrigger("go");          // waits: no transition while held
    actor->transform().localPosition.x = 99;  // and no curve is written
    engine.RunFrames(4);
    EXPECT_FLOAT_EQ(actor->transform().localPosition.x, 99);
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.25, 1e-6);
    EXPECT_TRUE(anim->IsInState("A"));
    EXPECT_TRUE(probe->log.empty());

    // The trigger is still pending after the pause and would lead to B on resuming, so it is
    // cleared to let the clip go on.
    anim->ResetTrigger("go");
    anim->speed = 1;
    // The time goes from 0.25 to 0.5. That overwrites the 99 with the curve's 5 and fires the
    // event lying exactly at 0.5.
    engine.Step();
    EXPECT_FLOAT_EQ(actor->transform().localPosition.x, 5);
    EXPECT_EQ(probe->log, (Log{"half"}));
}

// The events are listed out of order on purpose. They fire by time, and those with equal times
// keep their order in the list, as late-1 and late-2 show.
TEST_F(AnimationTest, EventsFireInTimeOrderWithTheirValuesOnEveryReceiverOfTheObject) {
    Spawn(R"({"type": "Beat", "id": "beat"},
      {"type": "AnimationClip", "id": "talk", "length": 1, "events": [
         {"time": 0.5, "function": "Mark", "string": "late-1"},
         {"time": 0, "function": "Mark", "int": 7, "float": 1.5, "string": "first", "object": "beat"},
         {"time": 0.5, "function": "Mark", "string": "late-2"},
         {"time": 0.25, "function": "Say", "int": 1},
         {"time": 0.25, "function": "Mark", "string": "second"}]},
      {"type": "AnimatorController", "id": "ctrl", "layers": [{"states": [{"name": "Talk", "clip": "talk"}]}]})");
    LogCapture logs;
    // The first frame covers 0 to 0.25 with both ends included, so the event at 0 and the ones at
    // 0.25 all fall in it.
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"first", "second"}));
    const AnimationEvent& first = probe->received[0];
    EXPECT_EQ(first.intParameter, 7);
    EXPECT_FLOAT_EQ(first.floatParameter, 1.5f);
    EXPECT_FLOAT_EQ(first.time, 0);
    ASSERT_TRUE(first.objectReferenceParameter);
    // The object given by id in the clip arrives as the very record the content holds, not as a
    // copy.
    EXPECT_EQ(first.objectReferenceParameter, content->FindRecord("beat"));
    // "Say" belongs to a type this object does not carry.
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Warned(logs, "event 'Say' of clip 'talk'"));

    // The time passes the clip's end at 1 and reaches 1.25. The clip does not loop, so nothing
    // fires a second time.
    engine.RunFrames(4);
    EXPECT_EQ(probe->log, (Log{"first", "second", "late-1", "late-2"}));
    EXPECT_EQ(actor->GetComponent<AnimEcho>()->calls, 4);
    EXPECT_TRUE(actor->Find("Arm")->GetComponent<AnimProbe>()->log.empty());  // children get none
}

// When an event sets the speed to 0, the frame is cut short at that event. Later events are kept
// back, even those with the same time, and resuming fires them first without repeating the earlier
// ones.
TEST_F(AnimationTest, AnEventThatHoldsTheTimelineStopsAtItsTimeAndTheRestFollowOnResume) {
    Spawn(R"({"type": "AnimationClip", "id": "story", "length": 1,
       "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 4]]}],
       "events": [{"time": 0.125, "function": "Mark", "string": "a"},
                  {"time": 0.125, "function": "Hold"},
                  {"time": 0.125, "function": "Mark", "string": "b"},
                  {"time": 0.25, "function": "Mark", "string": "c"}]},
      {"type": "AnimatorController", "id": "ctrl", "layers": [{"states": [{"name": "S", "clip": "story"}]}]})");
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"a", "hold"}));
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.125, 1e-6);  // the frame's remaining time is not spent
    // The curve is written for the time of the stop, 0.125, and not for the frame's end: 4 times
    // 0.125 is 0.5.
    EXPECT_FLOAT_EQ(actor->transform().localPosition.x, 0.5f);
    engine.RunFrames(3);
    EXPECT_EQ(probe->log, (Log{"a", "hold"}));

    anim->speed = 1;
    // "b" fires at the old position, then a full frame moves the time from 0.125 to 0.375 and
    // passes "c" at 0.25. The curve gives 4 times 0.375, which is 1.5.
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"a", "hold", "b", "c"}));
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.375, 1e-6);
    EXPECT_FLOAT_EQ(actor->transform().localPosition.x, 1.5f);
}

// Play changes the state at once and puts its time to 0, while the events of the new state wait
// for the next frame. Playing the current state again restarts it.
TEST_F(AnimationTest, PlayStartsAStateFromItsStartAndItsLengthFollowsItsSpeed) {
    Spawn(R"({"type": "AnimationClip", "id": "one", "length": 1},
      {"type": "AnimationClip", "id": "two", "length": 2, "events": [{"time": 0, "function": "Mark", "string": "start"}]},
      {"type": "AnimatorController", "id": "ctrl",
       "layers": [{"states": [{"name": "Base", "clip": "one"}, {"name": "Fast", "clip": "two", "speed": 2}]}]})");
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(0), 1);
    engine.RunFrames(2);
    anim->Play("Fast");
    EXPECT_TRUE(anim->IsInState("Fast"));
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime(0), 0);
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(0), 1);  // 2 s at speed 2
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"start"}));
    // A frame of 0.25 s at speed 2 moves the clip by half a second, a quarter of its two.
    EXPECT_NEAR(anim->GetNormalizedTime(0), 0.25, 1e-6);

    anim->Play("Fast", 0);  // again from its start
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"start", "start"}));

    LogCapture logs;
    // A state that does not exist and a layer that does not exist each give a warning and leave
    // what is playing untouched.
    anim->Play("Missing");
    anim->Play("Base", 3);
    EXPECT_TRUE(anim->IsInState("Fast"));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(anim->GetCurrentStateName(3), "");
}

// Two layers play side by side, one with a looping clip and one that runs once. Both count
// normalized time past 1, but only the loop starts its curve and events over.
TEST_F(AnimationTest, LoopingClipsFireOnEveryPassAndOthersHoldTheirEnd) {
    Spawn(R"({"type": "AnimationClip", "id": "beat", "length": 1, "loop": true,
       "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}],
       "events": [{"time": 0, "function": "Mark", "string": "zero"}, {"time": 0.5, "function": "Mark", "string": "half"}]},
      {"type": "AnimationClip", "id": "once", "length": 1,
       "curves": [{"path": "", "property": "localPosition.y", "keys": [[0, 0], [1, 5]]}],
       "events": [{"time": 1, "function": "Mark", "string": "end"}]},
      {"type": "AnimatorController", "id": "ctrl",
       "layers": [{"states": [{"name": "Loop", "clip": "beat"}]}, {"states": [{"name": "Once", "clip": "once"}]}]})");
    engine.RunFrames(12);  // exactly three passes
    // "end" comes from the other layer at one second and stands before the second "zero": the
    // loop's event at 0 fires only when the time moves past the end of the pass, in the frame
    // after.
    EXPECT_EQ(probe->log, (Log{"zero", "half", "end", "zero", "half", "zero", "half"}));
    EXPECT_NEAR(anim->GetNormalizedTime(0), 3, 1e-5);
    EXPECT_NEAR(anim->GetNormalizedTime(1), 3, 1e-5);
    EXPECT_FLOAT_EQ(actor->transform().localPosition.y, 5);

    // This makes 13 frames, or 3.25 s. The fourth "zero" brings the log to eight entries, and the
    // loop's curve stands a quarter of the way into its pass.
    engine.Step();  // the fourth pass starts only once the playhead moves on
    EXPECT_EQ(probe->log.back(), "zero");
    EXPECT_EQ(probe->log.size(), 8u);
    EXPECT_NEAR(actor->transform().localPosition.x, 0.25f, 1e-5);
}

// An event handler can change the very Animator that is calling it. Each part spawns a new actor
// and does one such thing at 0.125, where a second event lies at the same time and a third at
// 0.25, to see which still fire.
TEST_F(AnimationTest, EventsMayDeactivateDestroyOrRedirectTheirOwnAnimator) {
    Spawn(R"({"type": "AnimationClip", "id": "acts", "length": 1,
       "events": [{"time": 0.125, "function": "Mark", "string": "act"},
                  {"time": 0.125, "function": "Mark", "string": "after"},
                  {"time": 0.25, "function": "Mark", "string": "later"}]},
      {"type": "AnimationClip", "id": "other", "length": 1, "events": [{"time": 0, "function": "Mark", "string": "other"}]},
      {"type": "AnimatorController", "id": "ctrl",
       "parameters": [{"name": "n", "kind": "int"}, {"name": "next", "kind": "trigger"}],
       "layers": [{"states": [
         {"name": "Acts", "clip": "acts", "transitions": [{"to": "Other", "conditions": [{"parameter": "next"}]}]},
         {"name": "Other", "clip": "other"}]}]})");
    // Deactivating: the rest waits; state, time and parameters are kept.
    probe->actions["act"] = [&] { actor->SetActive(false); };
    anim->SetInteger("n", 4);
    // The frame stops after "act". The two frames run while the actor is inactive add no time, so
    // the state continues later from 0.125.
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"act"}));
    engine.RunFrames(2);
    actor->SetActive(true);
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"act", "after", "later"}));
    // The time was kept at 0.125 and one full frame was added after reactivation.
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.375, 1e-6);
    EXPECT_EQ(anim->GetInteger("n"), 4);

    // Play: the old state's remaining events are dropped; the new one moves from the next frame.
    Respawn();
    probe->actions["act"] = [&] { anim->Play("Other"); };
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"act"}));
    EXPECT_TRUE(anim->IsInState("Other"));
    // The rest of the frame that called Play is not given to the new state, so its event at 0 has
    // not fired yet.
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime(), 0);
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"act", "other"}));

    // A trigger: taken once the layer has moved, so this frame's events still fire.
    Respawn();
    probe->actions["act"] = [&] { anim->SetTrigger("next"); };
    // The trigger does not interrupt the frame. All three events up to 0.25 fire, and the
    // transition follows with no time left over, so "other" is not in the log.
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"act", "after", "later"}));
    EXPECT_TRUE(anim->IsInState("Other"));

    // Destroying: nothing more fires, and the object goes at the end of the frame.
    Respawn();
    // The probe's own log is destroyed with the actor, so the events are also written to a list
    // that belongs to the test.
    Log seen;
    probe->mirror = &seen;
    // Ref turns false once its object is gone, which a plain pointer could not show.
    Ref<GameObject> doomed(actor);
    probe->actions["act"] = [&] { engine.scene().Destroy(actor); };
    engine.Step();
    EXPECT_EQ(seen, (Log{"act"}));
    EXPECT_FALSE(doomed);
    engine.Step();
}

// A curve's path names a child relative to the animated object, and an empty path means the object
// itself. A path that leads nowhere costs a warning, and the other curves still play.
TEST_F(AnimationTest, CurvesDriveChildrenAndComponentProperties) {
    Spawn(R"({"type": "AnimationClip", "id": "pose", "length": 1, "curves": [
        {"path": "Arm", "property": "localRotation.z", "keys": [[0, 0], [1, 90]]},
        {"path": "Arm", "property": "AnimProbe.glow", "interpolation": "constant", "keys": [[0, 0], [0.5, 1], [1, 2]]},
        {"path": "Arm/Hand", "property": "active", "keys": [[0, 1], [0.5, 0]]},
        {"path": "", "property": "localScale.y", "keys": [[0, 1], [1, 3]]},
        {"path": "Nope", "property": "localPosition.x", "keys": [[0, 1]]}]},
      {"type": "AnimatorController", "id": "ctrl", "layers": [{"states": [{"name": "Pose", "clip": "pose"}]}]})");
    GameObject* arm = actor->Find("Arm");
    GameObject* hand = actor->Find("Arm/Hand");
    LogCapture logs;
    engine.Step();
    // A quarter of the way from 0 to 90 degrees is 22.5, and three quarters, checked after two
    // more frames, is 67.5.
    EXPECT_NEAR(arm->transform().localRotation.ZDegrees(), 22.5f, 1e-4);
    // A constant curve holds each key until the next: 0 up to 0.5 s, then 1 up to 1 s. At 0.75 s
    // it therefore gives 1, where a linear one would give 1.5.
    EXPECT_FLOAT_EQ(arm->GetComponent<AnimProbe>()->glow, 0);
    EXPECT_TRUE(hand->activeSelf());  // "active" steps even though written linear
    EXPECT_FLOAT_EQ(actor->transform().localScale.y, 1.5f);
    engine.RunFrames(2);
    EXPECT_NEAR(arm->transform().localRotation.ZDegrees(), 67.5f, 1e-4);
    EXPECT_FLOAT_EQ(arm->GetComponent<AnimProbe>()->glow, 1);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FLOAT_EQ(actor->transform().localScale.y, 2.5f);
    // Three frames were played, but the missing child is reported once.
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Warned(logs, "animates 'Nope'"));
}

// The shape of a level: a clip that ends by offering a choice, an idle state
// that waits for it, and branches on the parameters the choice sets.
TEST_F(AnimationTest, AClipEndingInAChoiceWaitsInAnIdleStateAndBranches) {
    Spawn(R"({"type": "AnimationClip", "id": "intro", "length": 1, "events": [
         {"time": 0, "function": "Mark", "string": "StartLevel"}, {"time": 1, "function": "Mark", "string": "ShowOptions"}]},
      {"type": "AnimationClip", "id": "right", "length": 1, "events": [{"time": 0, "function": "Mark", "string": "right"}]},
      {"type": "AnimationClip", "id": "wrong", "length": 1, "events": [{"time": 0, "function": "Mark", "string": "wrong"}]},
      {"type": "AnimatorController", "id": "ctrl",
       "parameters": [{"name": "Option", "kind": "int"}, {"name": "isRight", "kind": "bool"},
                      {"name": "Continue", "kind": "trigger"}],
       "layers": [{"states": [
         {"name": "Intro", "clip": "intro", "transitions": [{"to": "Choice", "exitTime": 1}]},
         {"name": "Choice", "transitions": [
           {"to": "Right", "conditions": [{"parameter": "Continue"}, {"parameter": "isRight"}]},
           {"to": "Wrong", "conditions": [{"parameter": "Continue"}, {"parameter": "Option", "is": "equals", "value": 1}]}]},
         {"name": "Right", "clip": "right"}, {"name": "Wrong", "clip": "wrong"}]}]})");
    // Four frames end exactly at one second. The event at 1 must fire before the exit time of 1
    // moves the layer on, or the choice would not be offered.
    engine.RunFrames(4);
    EXPECT_EQ(probe->log, (Log{"StartLevel", "ShowOptions"}));
    EXPECT_TRUE(anim->IsInState("Choice"));
    // Both ways out of Choice test Continue, so the state waits however long the player takes.
    engine.RunFrames(8);
    EXPECT_TRUE(anim->IsInState("Choice"));
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(0), 0);

    // All three are set between frames and judged together in the next one. Right is tried first
    // and fails on isRight; Wrong then matches because Option equals 1.
    anim->SetInteger("Option", 1);
    anim->SetBool("isRight", false);
    anim->SetTrigger("Continue");
    engine.Step();
    EXPECT_EQ(probe->log, (Log{"StartLevel", "ShowOptions", "wrong"}));  // the branch starts in the same frame
    EXPECT_FALSE(anim->GetBool("Continue"));
}

// A leaves at 0, and B has no clip, so it counts as over at once and goes straight back. No time
// passes in the circle, so the Animator has to break it off for the frame, and it warns once in
// three frames.
TEST_F(AnimationTest, InstantTransitionsThatLoopWaitForTheNextFrame) {
    Spawn(R"({"type": "AnimatorController", "id": "ctrl", "layers": [{"states": [
        {"name": "A", "transitions": [{"to": "B", "exitTime": 0}]},
        {"name": "B", "transitions": [{"to": "A", "exitTime": 1}]}]}]})");
    LogCapture logs;
    engine.RunFrames(3);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Warned(logs, "keeps switching states"));
}

}  // namespace
}  // namespace mw::test
