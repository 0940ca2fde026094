#pragma once
// A state machine of clips: named parameters, and layers of states joined by
// transitions. Content shape:
//
//   {"type": "AnimatorController", "id": "level01/timeline",
//    "parameters": [
//      {"name": "Option", "kind": "int"},
//      {"name": "isRight", "kind": "bool", "default": false},
//      {"name": "Continue", "kind": "trigger"}],
//    "layers": [
//      {"name": "Story", "defaultState": "Intro",
//       "states": [
//         {"name": "Intro", "clip": "level01/intro",
//          "transitions": [{"to": "Choice", "exitTime": 1}]},
//         {"name": "Choice",
//          "transitions": [
//            {"to": "Right", "conditions": [{"parameter": "Continue"}, {"parameter": "isRight"}]},
//            {"to": "Wrong", "conditions": [{"parameter": "Continue"},
//                                           {"parameter": "Option", "is": "equals", "value": 1}]}]},
//         {"name": "Right", "clip": "level01/right", "speed": 1.5},
//         {"name": "Wrong", "clip": "level01/wrong"}],
//       "anyState": [{"to": "Hurt", "conditions": [{"parameter": "Hit"}]}]}]}
//
// Parameters: "kind" is bool, int, float or trigger; "default" (not for
// triggers) is false or 0 when left out. Layers: "defaultState" is the first
// state when left out. States: "clip" may be left out (an idle state of
// length 0, which is over as soon as it starts but leaves only through its
// transitions); "speed" (0 or more) scales the clip.
// Transitions: "to" names a state of the same layer. "conditions" all have to
// hold: a bool is "is": "true" (the default) or "false"; a trigger "is":
// "set" (the default); an int or float "is" one of "greater", "less",
// "equals", "notEquals" with a "value". "exitTime" (normalised time of the
// source state: 1 = the end of its first pass, 1.5 halfway through the second
// for a looping clip) lets the transition go only at or after that point.
// A state's transition needs conditions or an exit time. "anyState"
// transitions may leave from every state of the layer; they need conditions,
// and go to the state they are already in only with "toSelf": true.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/engine/Error.h"
#include "platform/engine/Record.h"

namespace mw {

enum class AnimatorParameterKind { Bool = 0, Int = 1, Float = 2, Trigger = 3 };
MW_ENUM_NAMES(AnimatorParameterKind, {"bool", 0}, {"int", 1}, {"float", 2}, {"trigger", 3})

// `Unset` is never written: it means "the parameter kind's usual test".
enum class ConditionMode { Unset = -1, True = 0, False = 1, Set = 2, Greater = 3, Less = 4, Equals = 5, NotEquals = 6 };
MW_ENUM_NAMES(ConditionMode, {"true", 0}, {"false", 1}, {"set", 2}, {"greater", 3}, {"less", 4}, {"equals", 5},
              {"notEquals", 6})

// A default written as true/false or as a number, checked against the kind later.
struct ParameterDefault {
    bool given = false;
    bool isBool = false;
    bool flag = false;
    double number = 0;
};

struct AnimatorParameter {
    static constexpr const char* kTypeName = "AnimatorParameter";
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    ParameterDefault defaultValue;
    std::string where;
    static void DescribeLocated(FieldBuilder<AnimatorParameter, AnimatorParameter>& t);
};

struct AnimatorCondition {
    static constexpr const char* kTypeName = "AnimatorCondition";
    std::string parameter;
    ConditionMode is = ConditionMode::Unset;
    float value = 0;
    std::string where;
    // Linked by Validate.
    mutable int parameterIndex = -1;
    mutable ConditionMode mode = ConditionMode::Unset;
    static void DescribeLocated(FieldBuilder<AnimatorCondition, AnimatorCondition>& t);
};

struct AnimatorTransition {
    static constexpr const char* kTypeName = "AnimatorTransition";
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = std::numeric_limits<float>::quiet_NaN();  // left out: none
    bool toSelf = false;                                        // any-state transitions only
    std::string where;
    mutable int toState = -1;  // linked by Validate

    bool hasExitTime() const { return !std::isnan(exitTime); }
    static void DescribeLocated(FieldBuilder<AnimatorTransition, AnimatorTransition>& t);
};

struct AnimatorState {
    static constexpr const char* kTypeName = "AnimatorState";
    std::string name;
    const AnimationClip* clip = nullptr;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
    std::string where;
    static void DescribeLocated(FieldBuilder<AnimatorState, AnimatorState>& t);
};

struct AnimatorLayer {
    static constexpr const char* kTypeName = "AnimatorLayer";
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    std::string where;
    mutable int defaultIndex = 0;  // linked by Validate

    int FindState(std::string_view state) const;
    static void DescribeLocated(FieldBuilder<AnimatorLayer, AnimatorLayer>& t);
};

class AnimatorController : public Record {
    MW_RECORD(AnimatorController, Record)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::string where;  // JSON path of the record in its file, for messages

    int FindParameter(std::string_view name) const;

    // Checks the controller and the clips of its states once (names that
    // must exist, conditions that fit their parameter, exit times) and links
    // names to indices for playback. The error names the file and JSON path.
    // Every Animator field set from content runs it, so a broken controller
    // that a template uses stops loading.
    Status Validate() const override;

private:
    mutable bool checked_ = false;
    mutable Status checkResult_;
};

}  // namespace mw
