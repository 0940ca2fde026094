#pragma once
// A reward burst: Emit spawns sprites on an ellipse around this object, each
// with its own random rotation, lifetime, speed and spin, flying outward and
// (when `willSend`) homing on `target` after a random delay.
//
//   {"type": "RewardParticles2D", "particleTemplate": "fx/coin", "parent": "Fx",
//    "quantity": [3, 5], "startRotation": [0, 360], "startSpeed": [0.5, 1],
//    "rotationSpeed": [-90, 90], "lifetime": [1, 1.5], "sendDelay": [0.3, 0.6],
//    "colorOverLifetime": [...], "sizeOverLifetime": [...], "willSend": true,
//    "elipseSize": [1, 0.5], "rotationZ": 45}
//
// Ranges hold the minimum in x and the maximum in y; each draw is uniform
// between them, both ends included. The largest send delay should lie
// below the smallest lifetime, so that every particle has time to arrive.
// With GizmoLines::debugDraw on, the spawn ellipse shows as red guides.
//
// The particles are plain data (RewardParticleBatch on `parent`), not an
// object each: of the template, its root's SpriteRenderer (sprite, colour,
// sorting order, flips, material) and RewardParticle (speedCutter, and
// whether it recolours that renderer) are read; children and other
// components are not spawned.
#include <string>
#include <vector>

#include "feedback/RewardParticle.h"
#include "feedback/RewardParticleBatch.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Template.h"

namespace mw {

class Camera;
struct DrawLayer;

class RewardParticles2D : public Component {
    MW_COMPONENT(RewardParticles2D, Component)
public:
    const Template* particleTemplate = nullptr;  // carries a RewardParticle and a SpriteRenderer
    Ref<GameObject> parent;                      // spawned particles become its children
    Vec2 quantity;       // particles per burst: the whole part of the draw
    Vec2 startRotation;  // degrees about z
    Vec2 startSpeed;
    Vec2 rotationSpeed;  // degrees per second
    Vec2 lifetime;       // seconds
    ColorGradient colorOverLifetime;
    FloatCurve sizeOverLifetime;
    bool willSend = false;
    Vec2 sendDelay;      // seconds of age before homing
    Ref<GameObject> target;
    Vec2 elipseSize{1, 1};  // semi-axes before the rotation, world units
    // Every particle spawned, in spawn order; only grows (dead ones read empty).
    std::vector<RewardParticleRef> particles;
    int resolution = 500;    // segments of the guide ellipse
    float rotationZ = 45;    // degrees

    void Emit();

    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& visualPositions() const { return visualPositions_; }

    // The spawn ellipse as red lines into `layer` (debug draw only).
    void AppendGuides(const Camera& camera, DrawLayer& layer);

private:
    // `_res + 1` points round the ellipse, the last repeating the first.
    std::vector<Vec3> CreateEllipse(Vec2 _elipseSize, Vec2 _elipseCenter, float _rotZ, int _res);

    // The template's look, read once (null, logged, when it cannot be used).
    const ParticleLook* LookOf(const Template& t);

    std::vector<Vec3> positions_;
    std::vector<Vec3> visualPositions_;
    const Template* lookOf_ = nullptr;
    ParticleLook look_;
    Ref<RewardParticleBatch> batch_;  // the last burst's
    std::vector<ParticleSpawn> spawns_;
};

}  // namespace mw
