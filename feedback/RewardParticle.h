#pragma once
// One flying sprite: flies straight out along its direction, spins, takes
// its colour and size from its age and, when sent, homes in on a target
// after a delay, arriving as its life ends. It destroys itself on the first
// frame its age exceeds its lifetime.
//
//   {"type": "RewardParticle", "spriteRenderer": ".", "speedCutter": 10}
//
// On an emitter's particle template it gives the burst its speedCutter and
// whether the root's renderer is recoloured; the emitter (RewardParticles2D)
// moves its particles the same way as plain data (RewardParticleBatch) and
// sets the rest. Code may put one on an object of its own (a bone's chips). Colour gradients and size
// curves are written as keys in time order, time being the fraction of the
// lifetime; between keys the value is blended linearly, outside them it is
// the nearest key's:
//   "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]
//   "sizeOverLifetime": [[0, 1], [1, 0.2]]
// An empty gradient reads white, an empty curve 1.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/SpriteRenderer.h"

namespace mw {

struct GradientKey {
    static constexpr const char* kTypeName = "GradientKey";
    float time = 0;
    Color color;
    static void Describe(FieldBuilder<GradientKey, GradientKey>& t);
};

struct ColorGradient {
    std::vector<GradientKey> keys;
    Color Evaluate(float time) const;
};

struct CurveKey {
    float time = 0;
    float value = 0;
};

struct FloatCurve {
    std::vector<CurveKey> keys;
    float Evaluate(float time) const;
};

class RewardParticle : public Component {
    MW_COMPONENT(RewardParticle, Component)
public:
    Ref<SpriteRenderer> spriteRenderer;
    float speedCutter = 10;
    float startSpeed = 0;
    float lifetime = 0;  // seconds
    ColorGradient colorOverLifetime;
    FloatCurve sizeOverLifetime;
    Vec2 direction;           // spawn point minus the emitter's centre, not normalised
    float rotationSpeed = 0;  // degrees per second
    bool willSend = false;
    float sendDelay = 0;      // age at which homing starts
    Ref<GameObject> target;

    float timer() const { return timer_; }
    Vec3 updatedLastPos() const { return updatedLastPos_; }

protected:
    void Start() override;
    void Update() override;

private:
    float timer_ = 0;
    Vec3 updatedLastPos_;
};

template <>
struct FieldCodec<ColorGradient> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string TypeName() { return "ColorGradient"; }
    static Status Read(ColorGradient& out, const Value& v, LoadContext& ctx);
};

template <>
struct FieldCodec<FloatCurve> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string TypeName() { return "FloatCurve"; }
    static Status Read(FloatCurve& out, const Value& v, LoadContext& ctx);
};

}  // namespace mw
