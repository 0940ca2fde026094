/*
 * Turns authored animation data into checked, playable form: curves that can be sampled and events
 * in time order. Field descriptions load the raw records, then Validate resolves each curve's
 * property text through CurveTarget::Parse, checks keys and events, and fills targets_ and
 * sortedEvents_. Its verdict is kept, so these lists and the error are worked out once per clip.
 * Sample relies on the key order that Validate demands.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Located.h"
#include "platform/engine/ComponentType.h"

namespace mw {

// A key is written [time, value].
template <>
struct FieldCodec<Keyframe> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static std::string TypeName() { return "keyframe"; }
    static Status Read(Keyframe& out, const Value& v, LoadContext& ctx) {
        // The size is checked here to give a message about keys; the key itself is written only
        // after both numbers were read.
        if (!v.IsArray() || v.items().size() != 2) return ctx.Fail(v, "expected a key [time, value]");
        float f[2] = {0, 0};
        if (Status s = ReadFloats(f, 2, 2, v, ctx)) return s;
        out = {f[0], f[1]};
        return Ok();
    }
};

void AnimationCurve::DescribeLocated(FieldBuilder<AnimationCurve, AnimationCurve>& t) {
    t.Field("path", &AnimationCurve::path);
    t.Field("property", &AnimationCurve::property);
    t.Field("interpolation", &AnimationCurve::interpolation);
    t.Field("keys", &AnimationCurve::keys);
}

void ClipEvent::DescribeLocated(FieldBuilder<ClipEvent, ClipEvent>& t) {
    t.Field("time", &ClipEvent::time);
    t.Field("function", &ClipEvent::function);
    t.Field("int", &ClipEvent::intValue);
    t.Field("float", &ClipEvent::floatValue);
    t.Field("string", &ClipEvent::stringValue);
    t.Field("object", &ClipEvent::object);
}

MW_DEFINE_RECORD(AnimationClip) {
    t.Field("length", &AnimationClip::length);
    t.Field("loop", &AnimationClip::loop);
    t.Field("curves", &AnimationClip::curves);
    t.Field("events", &AnimationClip::events);
    NoteRecordPath(t.table(), &AnimationClip::where);
}

Result<CurveTarget> CurveTarget::Parse(std::string_view p) {
    using C = Channel;
    // Matched before the text is split at a dot, so "localPosition.x" is never looked up as a
    // component type called "localPosition".
    static const std::pair<const char*, C> kBuiltIn[] = {
        {"localPosition.x", C::PositionX}, {"localPosition.y", C::PositionY}, {"localPosition.z", C::PositionZ},
        {"localScale.x", C::ScaleX},       {"localScale.y", C::ScaleY},       {"localScale.z", C::ScaleZ},
        {"localRotation.z", C::RotationZ}, {"active", C::Active}};
    for (const auto& [name, channel] : kBuiltIn)
        if (p == name) return CurveTarget{channel};

    size_t dot = p.find('.');
    // Without a dot, or with one in front, the type name is empty and type stays null, so the test
    // below fails before dot is used in a sum.
    std::string typeName(p.substr(0, dot == std::string_view::npos ? 0 : dot));
    const ComponentType* type = typeName.empty() ? nullptr : ComponentType::Find(typeName);
    // The second half catches a name that ends at its first dot, which has a type but no property.
    if (!type || dot + 1 == p.size())
        return Fail("unknown property '" + std::string(p) +
                    "' (expected localPosition.x|y|z, localScale.x|y|z, localRotation.z, active or "
                    "<ComponentType>.<property>" +
                    (typeName.empty() || type ? std::string() : "; there is no component type '" + typeName + "'") +
                    ")");
    // Only the first dot divides: "A.b.c" asks type A for a property "b.c".
    std::string_view rest = p.substr(dot + 1);
    const PropertyInfo* prop = type->FindProperty(rest);
    if (!prop) {
        std::string known;
        // Walks up the base types too, so the message also lists inherited properties.
        for (const ComponentType* t = type; t; t = t->base)
            for (const auto& pi : t->properties) known += (known.empty() ? "" : ", ") + pi.name;
        return Fail("component type '" + typeName + "' has no animatable property '" + std::string(rest) + "'" +
                    (known.empty() ? std::string(" (it has none)") : " (it has " + known + ")"));
    }
    CurveTarget out;
    out.channel = C::Component;
    out.type = type;
    out.property = prop;
    return out;
}

float AnimationCurve::Sample(float time, CurveInterpolation mode) const {
    if (keys.empty()) return 0;
    // Times outside the keys hold the nearest end value. This also settles a curve with a single
    // key, so the search below has at least two.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time. The two returns above guarantee that it is
    // neither the first key nor past the end, so both neighbours exist. With keys at 0, 1, 1 and
    // 2, time 1 starts from the second of the equal keys, which gives a clean jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (mode == CurveInterpolation::Constant) return a.value;
    float span = b.time - a.time;
    // Between (0, 0) and (2, 10), time 0.5 is a quarter of the way and gives 2.5; Constant would
    // still give 0.
    return span > 0 ? Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

float AnimationClip::Length() const {
    // NaN stands for a length that was not given, which leaves 0 free as a real value.
    if (!std::isnan(length)) return length;
    float end = 0;
    // The last key is taken as the latest, which holds for keys in time order. Keys ending at 1.5
    // with an event at 2 give a length of 2; a clip with neither gives 0.
    for (const auto& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

namespace {

// Proves only that some registered type has the operation, not that the animated object carries
// such a component.
bool SomeTypeHasOp(std::string_view name) {
    for (const ComponentType* t : ComponentType::All())
        for (const auto& op : t->ops)
            if (op.name == name) return true;
    return false;
}

}  // namespace

Status AnimationClip::Validate() const {
    // Later calls return the first verdict, success or failure, so changes made to the clip after
    // that are not checked.
    if (checked_) return checkResult_;
    checked_ = true;
    const std::string prefix = "clip '" + id + "': ";
    auto fail = [&](const std::string& at, const std::string& message) -> Status {
        // Stored as well as returned, so that the first problem found is also what later calls
        // report.
        checkResult_ = Error{file, at.empty() ? "/" : at, prefix + message};
        return checkResult_;
    };

    if (!std::isnan(length) && length < 0) return fail(At(where, "length"), "length must be 0 or more");
    if (loop && Length() <= 0) return fail(At(where, "loop"), "a looping clip needs a length above 0");

    // One target is added per curve in the same order, so after a success targets_[i] belongs to
    // curves[i]. After a failure the list may be incomplete.
    targets_.clear();
    for (const AnimationCurve& c : curves) {
        auto target = CurveTarget::Parse(c.property);
        if (!target) return fail(At(c.where, "property"), target.error().message);
        if (c.keys.empty()) return fail(At(c.where, "keys"), "a curve needs at least one key");
        for (size_t i = 0; i < c.keys.size(); ++i) {
            std::string at = At(At(c.where, "keys"), std::to_string(i));
            if (c.keys[i].time < 0) return fail(at, "key time must be 0 or more");
            // Equal times are allowed, since they make a jump; only going backwards is refused.
            if (i > 0 && c.keys[i].time < c.keys[i - 1].time)
                return fail(at, "keys must be in time order (" + std::to_string(c.keys[i].time) + " comes after " +
                                    std::to_string(c.keys[i - 1].time) + ")");
        }
        targets_.push_back(*target);
    }

    for (const ClipEvent& e : events) {
        if (e.function.empty()) return fail(At(e.where, "function"), "an event needs a \"function\"");
        if (!SomeTypeHasOp(e.function))
            return fail(At(e.where, "function"), "no component type has an operation '" + e.function + "'");
        if (e.time < 0) return fail(At(e.where, "time"), "event time must be 0 or more");
        // Can fail only with a given length, because a derived one already reaches the latest
        // event. With length 1, an event at 1 passes and one at 1.5 does not.
        if (e.time > Length())
            return fail(At(e.where, "time"), "event at " + std::to_string(e.time) + " s is past the clip's length of " +
                                                 std::to_string(Length()) + " s and would never fire");
    }

    sortedEvents_.clear();
    for (const ClipEvent& e : events) {
        AnimationEvent ae;
        ae.time = e.time;
        ae.functionName = e.function;
        ae.intParameter = e.intValue;
        ae.floatParameter = e.floatValue;
        ae.stringParameter = e.stringValue;
        ae.objectReferenceParameter = e.object;
        sortedEvents_.push_back(std::move(ae));
    }
    // Stable, so events at the same time keep the order in which they were written.
    std::stable_sort(sortedEvents_.begin(), sortedEvents_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    checkResult_ = Ok();
    return checkResult_;
}

}  // namespace mw
