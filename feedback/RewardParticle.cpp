/*
 * Runs one reward particle through its life and evaluates the keyed colour and number curves that
 * drive it. The FieldCodec readers refuse keys out of time order, and both Evaluate methods rely
 * on that order. Update samples the curves at the age as a fraction of the lifetime, then drifts
 * the particle along `direction` or, once sendDelay has passed and there is a target, carries it
 * there. The object is destroyed when its age exceeds the lifetime.
 */
#include "feedback/RewardParticle.h"

#include "platform/canvas/RectTransform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace mw {

MW_DEFINE_COMPONENT(RewardParticle) {
    t.Field("spriteRenderer", &RewardParticle::spriteRenderer);
    t.Field("speedCutter", &RewardParticle::speedCutter);
    t.Field("startSpeed", &RewardParticle::startSpeed);
    t.Field("lifetime", &RewardParticle::lifetime);
    t.Field("colorOverLifetime", &RewardParticle::colorOverLifetime);
    t.Field("sizeOverLifetime", &RewardParticle::sizeOverLifetime);
    t.Field("direction", &RewardParticle::direction);
    t.Field("rotationSpeed", &RewardParticle::rotationSpeed);
    t.Field("willSend", &RewardParticle::willSend);
    t.Field("sendDelay", &RewardParticle::sendDelay);
    t.Field("target", &RewardParticle::target);
}

void GradientKey::Describe(FieldBuilder<GradientKey, GradientKey>& t) {
    t.Field("time", &GradientKey::time);
    t.Field("color", &GradientKey::color);
}

namespace {

// Index of the first key after `time`, for keys in time order.
template <class Key>
size_t Upper(const std::vector<Key>& keys, float time) {
    // A key exactly at `time` counts as passed. For keys at 0, 0.5 and 1, time 0.5 gives 2, a time
    // below 0 gives 0, and 1 or more gives 3, the size.
    size_t i = 0;
    while (i < keys.size() && keys[i].time <= time) ++i;
    return i;
}

template <class Key>
Status CheckOrder(const std::vector<Key>& keys, const Value& v, LoadContext& ctx) {
    // Equal times are accepted and make a sudden step. Lists of no keys or one key pass.
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) return ctx.Fail(v.items()[i], "keys must be in time order");
    return Ok();
}

}  // namespace

Color ColorGradient::Evaluate(float time) const {
    if (keys.empty()) return Color::White();
    size_t i = Upper(keys, time);
    if (i == 0) return keys.front().color;
    if (i == keys.size()) return keys.back().color;
    const GradientKey& a = keys[i - 1];
    const GradientKey& b = keys[i];
    // Upper leaves a.time <= time < b.time, so the divisor is above zero even where other keys
    // share a time.
    return Lerp(a.color, b.color, (time - a.time) / (b.time - a.time));
}

float FloatCurve::Evaluate(float time) const {
    // Without keys the factor is 1, which leaves a size or an alpha as it is.
    if (keys.empty()) return 1;
    size_t i = Upper(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    // With keys (0, 1), (0.75, 1) and (1, 0), time 0.875 is halfway through the last pair and
    // gives 0.5.
    return Lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

Status FieldCodec<ColorGradient>::Read(ColorGradient& out, const Value& v, LoadContext& ctx) {
    ColorGradient g;
    if (Status s = FieldCodec<std::vector<GradientKey>>::Read(g.keys, v, ctx)) return s;
    if (Status s = CheckOrder(g.keys, v, ctx)) return s;
    // Handed over only after the order check, so a failed read leaves `out` untouched.
    out = std::move(g);
    return Ok();
}

Status FieldCodec<FloatCurve>::Read(FloatCurve& out, const Value& v, LoadContext& ctx) {
    if (!v.IsArray()) return ctx.Fail(v, "expected an array of [time, value] keys");
    FloatCurve c;
    for (const Value& item : v.items()) {
        float f[2] = {0, 0};
        if (Status s = ReadFloats(f, 2, 2, item, ctx)) return s;
        c.keys.push_back({f[0], f[1]});
    }
    if (Status s = CheckOrder(c.keys, v, ctx)) return s;
    out = std::move(c);
    return Ok();
}

namespace {
// A target on a canvas (the money display) is where it shows in the world.
Vec3 TargetPoint(const GameObject& goal) {
    if (const RectTransform* rt = goal.GetComponent<RectTransform>(); rt && rt->canvas()) return rt->WorldPosition();
    return goal.transform().position();
}
}  // namespace

void RewardParticle::Start() {
    // A particle that homes from its first frame starts from where it was spawned.
    updatedLastPos_ = transform().position();
}

void RewardParticle::Update() {
    const float dt = Time::deltaTime();
    // A zero lifetime is over at once rather than a NaN age.
    const float k = lifetime > 0 ? timer_ / lifetime : 1;
    if (SpriteRenderer* r = spriteRenderer.get()) r->color = colorOverLifetime.Evaluate(k);
    transform().localScale = Vec3::One() * sizeOverLifetime.Evaluate(k);
    transform().localRotation = transform().localRotation * Quat::FromZDegrees(rotationSpeed * dt);

    // Looked up anew each frame: a moving target is followed, and a particle whose target is gone
    // goes back to drifting.
    GameObject* goal = target.get();
    if (willSend && goal && timer_ >= sendDelay) {
        // With lifetime 2 and sendDelay 0.5 the flight takes 1.5 s, so at age 1.25 u is 0.5,
        // halfway. When sendDelay leaves no time before the end, u is 1 and the particle jumps
        // straight to the target.
        const float span = lifetime - sendDelay;
        const float u = span > 0 ? Clamp01((timer_ - sendDelay) / span) : 1;
        // Exactly on the target at the end, not a rounding step short of it.
        const Vec3 to = TargetPoint(*goal);
        transform().SetPosition(u >= 1 ? to : Lerp(updatedLastPos_, to, u));
    } else {
        Vec3 p = transform().position() + Vec3{direction.x, direction.y, 0} * (startSpeed * speedCutter * dt);
        transform().SetPosition(p);
        // Updated only while drifting, so the flight starts where the drift ended and keeps that
        // start fixed for the Lerp.
        updatedLastPos_ = p;
    }

    // Tested after the move, so a homing particle has been placed on its target before it is
    // destroyed.
    if (timer_ > lifetime) gameObject().scene().Destroy(&gameObject());
    timer_ += dt;
}

}  // namespace mw
