/*
 * Emits a burst in one go: draws a count, spreads that many points round an ellipse about this
 * object, draws each particle's numbers and hands them all to a batch, which moves them from then
 * on. The look comes from a copy of the template, built once, read and destroyed, and is kept
 * until another template is read. positions_ holds the last burst's points, while visualPositions_
 * holds whichever ellipse was computed last, burst or guide.
 */
#include "feedback/RewardParticles2D.h"

#include <cmath>
#include <string>

#include "feedback/GizmoLines.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/log/Log.h"

namespace mw {

MW_DEFINE_COMPONENT(RewardParticles2D) {
    t.Field("particleTemplate", &RewardParticles2D::particleTemplate);
    t.Field("parent", &RewardParticles2D::parent);
    t.Field("quantity", &RewardParticles2D::quantity);
    t.Field("startRotation", &RewardParticles2D::startRotation);
    t.Field("startSpeed", &RewardParticles2D::startSpeed);
    t.Field("rotationSpeed", &RewardParticles2D::rotationSpeed);
    t.Field("lifetime", &RewardParticles2D::lifetime);
    t.Field("colorOverLifetime", &RewardParticles2D::colorOverLifetime);
    t.Field("sizeOverLifetime", &RewardParticles2D::sizeOverLifetime);
    t.Field("willSend", &RewardParticles2D::willSend);
    t.Field("sendDelay", &RewardParticles2D::sendDelay);
    t.Field("target", &RewardParticles2D::target);
    t.Field("elipseSize", &RewardParticles2D::elipseSize);
    t.Field("resolution", &RewardParticles2D::resolution);
    t.Field("rotationZ", &RewardParticles2D::rotationZ);
    t.Op("Emit", &RewardParticles2D::Emit);
}

namespace {

float Draw(Vec2 range) { return Random::Range(range.x, range.y); }

}  // namespace

// With _res 4, size (1, 0.5), no rotation and a centre at zero, the points are (1, 0), (0, 0.5),
// (-1, 0), (0, -0.5) and (1, 0) again. A _res of 0 gives the one point at angle 0, a negative one
// none.
std::vector<Vec3> RewardParticles2D::CreateEllipse(Vec2 _elipseSize, Vec2 _elipseCenter, float _rotZ, int _res) {
    std::vector<Vec3> points;
    points.reserve(static_cast<size_t>(_res > 0 ? _res + 1 : 1));
    const Quat turn = Quat::FromZDegrees(_rotZ);
    for (int i = 0; i <= _res; ++i) {
        // One point, not a NaN, for a burst of none.
        const float a = _res > 0 ? 2 * 3.14159265358979f * static_cast<float>(i) / static_cast<float>(_res) : 0;
        Vec3 p = turn.Rotate({_elipseSize.x * std::cos(a), _elipseSize.y * std::sin(a), 0});
        // The centre is added after the turn, so the ellipse turns about its own middle. Depth is
        // always 0, whatever the object's own z.
        points.push_back({p.x + _elipseCenter.x, p.y + _elipseCenter.y, 0});
    }
    visualPositions_ = points;
    return points;
}

const ParticleLook* RewardParticles2D::LookOf(const Template& t) {
    // Matched by address, so a template changed in place is not read again. Only a successful read
    // is stored; an unusable template is built again at the next burst.
    if (lookOf_ == &t) return &look_;
    Scene& scene = gameObject().scene();
    auto built = BuildTemplate(scene, t);
    if (!built) {
        Log::Error("Instantiate " + t.id + ": " + built.error().ToString());
        return nullptr;
    }
    if (built->empty()) return nullptr;
    const GameObject* root = built->front();
    const auto* r = root->GetComponent<SpriteRenderer>();
    const auto* p = root->GetComponent<RewardParticle>();
    ParticleLook look;
    look.name = root->name;
    if (r) {
        look.sprite = r->sprite;
        look.color = r->color;
        look.sortingOrder = r->sortingOrder;
        look.flipX = r->flipX;
        look.flipY = r->flipY;
        if (const Material* m = r->sharedMaterial) look.shader = m->shader;
        look.materialFloats = r->material().Resolved();
    }
    if (p) {
        look.speedCutter = p->speedCutter;
        // True only if the particle names the root's own renderer; otherwise the burst keeps the
        // template's colour.
        look.tinted = r && p->spriteRenderer.get() == r;
    }
    // The built copy was only read; it never leaves the inactive holder.
    for (GameObject* o : *built) scene.Destroy(o);
    // Comes after the destroy loop so that the copy goes on this path too; p is only compared with
    // null here.
    if (!p) {
        Log::Warning("RewardParticles2D " + gameObject().name + ": particle template '" + t.id +
                     "' has no RewardParticle");
        return nullptr;
    }
    look_ = std::move(look);
    lookOf_ = &t;
    return &look_;
}

void RewardParticles2D::Emit() {
    // A quantity of [3, 5] that draws 4.7 gives 4; 5 needs a draw of exactly 5.
    const int n = static_cast<int>(Draw(quantity));  // towards zero
    const Vec3 centre = transform().position();
    positions_ = CreateEllipse(elipseSize, centre.xy(), rotationZ, n);
    if (n <= 0) return;
    // Returns before the draws for each particle, unlike a template that is set but can't be used.
    if (!particleTemplate) {
        Log::Warning("RewardParticles2D " + gameObject().name + ": no particleTemplate; nothing emitted");
        return;
    }
    const ParticleLook* look = LookOf(*particleTemplate);
    spawns_.clear();
    if (look) spawns_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // positions_ holds n + 1 points; the last is left out, as it would double the first.
        const Vec3 point = positions_[i];
        ParticleSpawn s;
        s.position = point;
        // Drawn even when nothing can be spawned, so later bursts draw the same numbers.
        s.rotation = Draw(startRotation);
        s.lifetime = Draw(lifetime);
        s.startSpeed = Draw(startSpeed);
        s.rotationSpeed = Draw(rotationSpeed);
        s.sendDelay = willSend ? Draw(sendDelay) : 0;
        // Left at full length, so particles that start farther from the centre also fly faster.
        s.direction = {point.x - centre.x, point.y - centre.y};
        if (look) spawns_.push_back(s);
    }
    if (!look) return;
    GameObject* holder = parent.get();
    RewardParticleBatch* batch = batch_.get();
    // A batch whose object is about to be destroyed would take the new burst with it, and the
    // parent may have changed since the last burst.
    const bool reusable = batch && !batch->gameObject().IsDestroyPending() &&
                          (holder ? &batch->gameObject() == holder : batch->ownObject());
    if (!reusable) batch = RewardParticleBatch::On(holder, gameObject().scene(), look->name);
    batch_ = batch;
    const uint32_t first = batch->AddBurst(*look, colorOverLifetime, sizeOverLifetime, willSend, target.get(), spawns_);
    // AddBurst numbers the particles in the order of spawns_, so the ids follow from the first.
    for (uint32_t i = 0; i < spawns_.size(); ++i) particles.emplace_back(batch, first + i);
}

// Joins each point to the one before; the repeated last point closes the ring. This overwrites
// visualPositions_ but leaves positions_ alone.
void RewardParticles2D::AppendGuides(const Camera& camera, DrawLayer& layer) {
    const Vec3 centre = transform().position();
    const std::vector<Vec3> points = CreateEllipse(elipseSize, centre.xy(), rotationZ, resolution);
    for (size_t i = 1; i < points.size(); ++i)
        GizmoLines::AddLine(camera, points[i - 1], points[i], Color{1, 0, 0, 1}, layer, gameObject().name);
}

}  // namespace mw
