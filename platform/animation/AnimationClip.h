#pragma once
// A timeline: float curves that drive properties of the animated object and
// its children, and events that call operations of the animated object's
// components. Content shape:
//
//   {"type": "AnimationClip", "id": "door/open", "length": 2, "loop": false,
//    "curves": [
//      {"path": "Panel", "property": "localPosition.y", "keys": [[0, -5], [0.5, 0]]},
//      {"path": "", "property": "Image.color.a", "interpolation": "constant",
//       "keys": [[0, 0], [1, 1]]},
//      {"path": "Panel/Glow", "property": "active", "keys": [[0, 0], [1.5, 1]]}],
//    "events": [
//      {"time": 0, "function": "StartLevel"},
//      {"time": 1.5, "function": "StartDialogue", "int": -1},
//      {"time": 2, "function": "ToggleItemInHand", "object": "items/knife-on"}]}
//
// "length" is in seconds; left out, it reaches the last key or event. A curve
// targets the object at "path" below the animated object ("" for itself) and
// one of its properties: "localPosition.x|y|z", "localScale.x|y|z",
// "localRotation.z" (degrees about z), "active" (0 or 1, always stepped), or
// "<ComponentType>.<property>" for a float property the type registers.
// Keys are [time, value] in time order; "interpolation" is "linear"
// (default) or "constant" (each key holds until the next). Before the first
// key the curve reads the first value, after the last the last value.
// An event carries any of "int", "float", "string" and "object" (a record
// id); events at the same time fire in the order written.
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/AnimationEvent.h"
#include "platform/engine/Error.h"
#include "platform/engine/Record.h"

namespace mw {

class ComponentType;
struct PropertyInfo;

enum class CurveInterpolation { Linear = 0, Constant = 1 };
MW_ENUM_NAMES(CurveInterpolation, {"linear", 0}, {"constant", 1})

struct Keyframe {
    float time = 0;
    float value = 0;
};

// What a curve writes, worked out from its property name.
struct CurveTarget {
    enum class Channel { PositionX, PositionY, PositionZ, ScaleX, ScaleY, ScaleZ, RotationZ, Active, Component };
    Channel channel = Channel::PositionX;
    const ComponentType* type = nullptr;      // Component only
    const PropertyInfo* property = nullptr;   // Component only

    // The target of a property name, or why there is none.
    static Result<CurveTarget> Parse(std::string_view property);
};

struct AnimationCurve {
    static constexpr const char* kTypeName = "AnimationCurve";
    std::string path;
    std::string property;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> keys;
    std::string where;

    float Sample(float time) const { return Sample(time, interpolation); }
    float Sample(float time, CurveInterpolation mode) const;
    static void DescribeLocated(FieldBuilder<AnimationCurve, AnimationCurve>& t);
};

struct ClipEvent {
    static constexpr const char* kTypeName = "AnimationEvent";
    float time = 0;
    std::string function;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const Record* object = nullptr;
    std::string where;

    static void DescribeLocated(FieldBuilder<ClipEvent, ClipEvent>& t);
};

class AnimationClip : public Record {
    MW_RECORD(AnimationClip, Record)
public:
    float length = std::numeric_limits<float>::quiet_NaN();  // left out: up to the last key or event
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<ClipEvent> events;
    std::string where;  // JSON path of the record in its file, for messages

    // Seconds of one pass.
    float Length() const;
    // Checks the clip once (property names, key order, event times and
    // operation names) and prepares what playback reads; the error names the
    // clip's file and JSON path.
    Status Validate() const override;

    // After a successful Validate: events in time order, and one target per curve.
    const std::vector<AnimationEvent>& Events() const { return sortedEvents_; }
    const std::vector<CurveTarget>& Targets() const { return targets_; }

private:
    mutable bool checked_ = false;
    mutable Status checkResult_;
    mutable std::vector<AnimationEvent> sortedEvents_;
    mutable std::vector<CurveTarget> targets_;
};

}  // namespace mw
