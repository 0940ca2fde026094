#include "feedback/RewardParticles2D.h"

#include <cmath>
#include <string>

#include "feedback/GizmoLines.h"
#include "platform/engine/Random.h"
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

std::vector<Vec3> RewardParticles2D::CreateEllipse(Vec2 _elipseSize, Vec2 _elipseCenter, float _rotZ, int _res) {
    std::vector<Vec3> points;
    const Quat turn = Quat::FromZDegrees(_rotZ);
    for (int i = 0; i <= _res; ++i) {
        // One point, not a NaN, for a burst of none.
        const float a = _res > 0 ? 2 * 3.14159265358979f * static_cast<float>(i) / static_cast<float>(_res) : 0;
        Vec3 p = turn.Rotate({_elipseSize.x * std::cos(a), _elipseSize.y * std::sin(a), 0});
        points.push_back({p.x + _elipseCenter.x, p.y + _elipseCenter.y, 0});
    }
    visualPositions_ = points;
    return points;
}

void RewardParticles2D::Emit() {
    const int n = static_cast<int>(Draw(quantity));  // towards zero
    const Vec3 centre = transform().position();
    positions_ = CreateEllipse(elipseSize, centre.xy(), rotationZ, n);
    if (n > 0 && !particleTemplate) {
        Log::Warning("RewardParticles2D " + gameObject().name + ": no particleTemplate; nothing emitted");
        return;
    }
    for (int i = 0; i < n; ++i) {
        const Vec3 point = positions_[i];
        const Quat rotation = Quat::FromZDegrees(Draw(startRotation));
        GameObject* spawned = Instantiate(*particleTemplate, point, rotation, parent.get());
        // Drawn even for a broken particle, so the following ones draw the same numbers.
        const float life = Draw(lifetime);
        const float speed = Draw(startSpeed);
        const float spin = Draw(rotationSpeed);
        const float delay = willSend ? Draw(sendDelay) : 0;
        if (!spawned) continue;  // the instantiation logged why
        particles.push_back(spawned);
        RewardParticle* p = spawned->GetComponent<RewardParticle>();
        if (!p) {
            Log::Warning("RewardParticles2D " + gameObject().name + ": particle template '" + particleTemplate->id +
                         "' has no RewardParticle");
            continue;
        }
        p->lifetime = life;
        p->startSpeed = speed;
        p->rotationSpeed = spin;
        p->colorOverLifetime = colorOverLifetime;
        p->sizeOverLifetime = sizeOverLifetime;
        p->direction = {point.x - centre.x, point.y - centre.y};
        if (willSend) {
            p->willSend = true;
            p->sendDelay = delay;
            p->target = target;
        }
    }
}

void RewardParticles2D::AppendGuides(const Camera& camera, DrawLayer& layer) {
    const Vec3 centre = transform().position();
    const std::vector<Vec3> points = CreateEllipse(elipseSize, centre.xy(), rotationZ, resolution);
    for (size_t i = 1; i < points.size(); ++i)
        GizmoLines::AddLine(camera, points[i - 1], points[i], Color{1, 0, 0, 1}, layer, gameObject().name);
}

}  // namespace mw
