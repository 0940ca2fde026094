/*
 * Checks that faulty animation data is caught early and explained well. Most cases run a table of
 * broken clips and controllers through the content loader and compare the file, the JSON path and
 * the reason it reports. Each case has one fault in otherwise valid records, so the reported place
 * must be that fault. The last test goes round the loader with a controller built in code, where
 * the Animator itself has to refuse it.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mw::test {
namespace {

// Whether a warning line contains `text`.
bool Warned(const LogCapture& logs, std::string_view text) {
    // Warnings alone are searched, so the same text logged at another level does not count.
    for (const LogLine& l : logs.lines())
        if (l.level == LogLevel::Warning && l.text.find(text) != std::string::npos) return true;
    return false;
}

// A template that uses the controller "ctrl" of each case. It is valid in itself, so the error has
// to come from the animation records.
const char* kUser = R"({"template": "user", "root": {"name": "User",
  "components": [{"type": "Animator", "controller": "ctrl"}]}})";

const char* kGoodClip = R"({"type": "AnimationClip", "id": "clip", "length": 1})";

// Joins pieces of JSON text into a controller with one layer. Parameters and states are
// comma-separated lists that may be empty; layerExtra goes after the layer's name and so must
// begin with its own comma, as in the case with the missing default state.
std::string Controller(const std::string& parameters, const std::string& states, const std::string& layerExtra = "") {
    return R"({"type": "AnimatorController", "id": "ctrl", "parameters": [)" + parameters +
           R"(], "layers": [{"name": "Base")" + layerExtra + R"(, "states": [)" + states + "]}]}";
}

// One faulty pair of records and the error it should give. The path in where is compared in full,
// but message need only be a part of the reported text.
struct BadCase {
    const char* name;
    std::string clip;        // the record at /records/0
    std::string controller;  // the record at /records/1
    std::string where;
    std::string message;
};

// Each broken record stops loading with its file, its JSON path and a reason.
TEST(AnimationLoadTest, BrokenControllersAndClipsStopLoadingWithFileAndPath) {
    const std::string good = kGoodClip;
    const std::string idle = R"({"name": "Idle", "clip": "clip"})";
    const std::string trig = R"({"name": "go", "kind": "trigger"})";
    const std::string flag = R"({"name": "on", "kind": "bool"})";
    // Wraps one transition in a controller with a trigger, a bool and an int, so a condition can
    // go wrong against each kind. It is the first transition of the first state, hence the paths
    // that begin "/records/1/layers/0/states/0/transitions/0". The second state, Next, gives the
    // valid cases of "to" a real target.
    auto from = [&](const std::string& transition) {
        return Controller(trig + "," + flag + R"(,{"name": "n", "kind": "int"})",
                          R"({"name": "Idle", "clip": "clip", "transitions": [)" + transition + "]}," +
                              R"({"name": "Next"})");
    };
    // For faults between two entries the later one is blamed: with key times 0.5 and 0.25 the path
    // ends in keys/1, and of two states named Idle it is states/1. A missing field is reported at
    // the object that lacks it, such as conditions/0 for an int test without "is".
    const BadCase cases[] = {
        {"transition to a missing state", good, from(R"({"to": "Nowhere", "conditions": [{"parameter": "go"}]})"),
         "/records/1/layers/0/states/0/transitions/0/to", "no state 'Nowhere' in the layer (states: Idle, Next)"},
        {"condition on a missing parameter", good, from(R"({"to": "Next", "conditions": [{"parameter": "Go"}]})"),
         "/records/1/layers/0/states/0/transitions/0/conditions/0/parameter", "no parameter 'Go' (parameters: go, on, n)"},
        {"test that does not fit the kind", good,
         from(R"({"to": "Next", "conditions": [{"parameter": "on", "is": "greater", "value": 1}]})"),
         "/records/1/layers/0/states/0/transitions/0/conditions/0/is", "'greater' does not apply to the bool parameter 'on'"},
        {"int test without a comparison", good, from(R"({"to": "Next", "conditions": [{"parameter": "n"}]})"),
         "/records/1/layers/0/states/0/transitions/0/conditions/0", "needs \"is\": greater, less, equals or notEquals"},
        {"int compared with a fraction", good,
         from(R"({"to": "Next", "conditions": [{"parameter": "n", "is": "equals", "value": 1.5}]})"),
         "/records/1/layers/0/states/0/transitions/0/conditions/0/value", "expected a whole number"},
        {"transition that could never wait", good, from(R"({"to": "Next"})"),
         "/records/1/layers/0/states/0/transitions/0", "needs conditions or an exit time"},
        {"unknown test name", good, from(R"({"to": "Next", "conditions": [{"parameter": "on", "is": "yes"}]})"),
         "/records/1/layers/0/states/0/transitions/0/conditions/0/is", "unknown ConditionMode value 'yes'"},
        {"missing default state", good, Controller("", idle, R"(, "defaultState": "Start")"),
         "/records/1/layers/0/defaultState", "no state 'Start' in the layer"},
        {"state named twice", good, Controller("", idle + "," + idle), "/records/1/layers/0/states/1/name",
         "state 'Idle' appears twice"},
        {"parameter kind misspelt", good, Controller(R"({"name": "x", "kind": "bol"})", idle),
         "/records/1/parameters/0/kind", "unknown AnimatorParameterKind value 'bol'"},
        {"default of the wrong kind", good, Controller(R"({"name": "x", "kind": "bool", "default": 1})", idle),
         "/records/1/parameters/0/default", "expected true or false"},
        {"negative state speed", good, Controller("", R"({"name": "Idle", "speed": -1})"),
         "/records/1/layers/0/states/0/speed", "speed must be 0 or more"},
        {"misspelt state field", good, Controller("", R"({"name": "Idle", "clipp": "clip"})"),
         "/records/1/layers/0/states/0/clipp", "unknown field 'clipp'"},
        {"unknown property", R"({"type": "AnimationClip", "id": "clip", "curves": [
            {"property": "localPosition.w", "keys": [[0, 1]]}]})",
         Controller("", idle), "/records/0/curves/0/property", "unknown property 'localPosition.w'"},
        {"component without that property", R"({"type": "AnimationClip", "id": "clip", "curves": [
            {"property": "Probe.glow", "keys": [[0, 1]]}]})",
         Controller("", idle), "/records/0/curves/0/property", "component type 'Probe' has no animatable property 'glow'"},
        {"keys out of order", R"({"type": "AnimationClip", "id": "clip", "curves": [
            {"property": "localScale.x", "keys": [[0.5, 1], [0.25, 2]]}]})",
         Controller("", idle), "/records/0/curves/0/keys/1", "keys must be in time order"},
        {"key that is not a pair", R"({"type": "AnimationClip", "id": "clip", "curves": [
            {"property": "localScale.x", "keys": [[0.5, 1, 2]]}]})",
         Controller("", idle), "/records/0/curves/0/keys/0", "expected a key [time, value]"},
        {"event past the end", R"({"type": "AnimationClip", "id": "clip", "length": 1, "events": [
            {"time": 2, "function": "Say"}]})",
         Controller("", idle), "/records/0/events/0/time", "past the clip's length"},
        {"event nobody can handle", R"({"type": "AnimationClip", "id": "clip", "events": [
            {"time": 0, "function": "StartDialouge"}]})",
         Controller("", idle), "/records/0/events/0/function", "no component type has an operation 'StartDialouge'"},
        {"looping clip without length", R"({"type": "AnimationClip", "id": "clip", "loop": true})",
         Controller("", idle), "/records/0/loop", "a looping clip needs a length above 0"},
    };
    for (const BadCase& c : cases) {
        // Adds the case name to any failure below, since all cases share the same lines.
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        // The clip must stay first and the controller second, because the expected paths count on
        // /records/0 and /records/1.
        files.Add("content/anim/ctrl.json", R"({"records": [)" + c.clip + "," + c.controller + "]}");
        files.Add("content/user.json", kUser);
        auto loaded = Content::Load(files, "content");
        // The error can be read only when loading failed, so this is an ASSERT; if a case loads
        // after all, the cases behind it are not run.
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().file, "content/anim/ctrl.json");
        EXPECT_EQ(loaded.error().where, c.where);
        EXPECT_NE(loaded.error().message.find(c.message), std::string::npos) << loaded.error().message;
    }
}

// A controller that reaches an Animator without the loader's check (set from
// code) is refused with one warning, and the Animator stays harmless.
TEST(AnimationLoadTest, ABrokenControllerNoTemplateUsesStillStopsLoading) {
    // No template is in the files, so nothing asks for the controller and the loader must check it
    // for its own sake. The transition has an exit time, which leaves the unknown target as its
    // single fault.
    MemoryFiles files;
    files.Add("content/anim.json", R"({"records": [{"type": "AnimatorController", "id": "broken",
        "layers": [{"states": [{"name": "A", "transitions": [{"to": "Gone", "exitTime": 1}]}]}]}]})");
    auto loaded = Content::Load(files, "content");
    ASSERT_FALSE(loaded.ok());
    // The text form puts the file first, then the path, then the reason, and the reason lists the
    // states that do exist.
    EXPECT_EQ(loaded.error().ToString(),
              "content/anim.json: /records/0/layers/0/states/0/transitions/0/to: controller 'broken': no state "
              "'Gone' in the layer (states: A)");
}

// An unusable controller must leave the Animator empty rather than half set up: no layers, no
// state name, and calls on it that do nothing.
TEST(AnimationLoadTest, AnAnimatorRefusesABrokenControllerWithOneWarning) {
    // Made in code, so no load checked it.
    AnimatorController broken;
    // The controller is declared before the engine and so is destroyed after it, which matters
    // because the Animator is given a bare pointer to it.
    broken.id = "broken";
    AnimatorLayer layer;
    AnimatorState a;
    a.name = "A";
    AnimatorTransition gone;
    gone.to = "Gone";
    gone.exitTime = 1;
    a.transitions.push_back(gone);
    layer.states.push_back(a);
    broken.layers.push_back(layer);
    Engine engine;
    GameObject* o = engine.scene().CreateObject("Lonely");
    auto* anim = o->AddComponent<Animator>();
    // Capturing starts before the controller is set, so the warning is seen whether it comes at
    // the assignment or in a frame.
    LogCapture logs;
    anim->controller = &broken;
    // Three frames but one warning: the refusal is remembered and not repeated each frame.
    engine.RunFrames(3);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Warned(logs, "cannot play controller 'broken'"));
    anim->Play("A");
    anim->SetTrigger("x");
    EXPECT_EQ(anim->GetCurrentStateName(0), "");
    EXPECT_EQ(anim->layerCount(), 0);
}

}  // namespace
}  // namespace mw::test
