/*
 * Holds what the 2D colliders share: the point test, the placement of a shape in the world, and
 * the ending of contacts on disable. Derived classes call Place from WorldShape and add their own
 * extents.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>  // std::cos, std::sin

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2DSystem.h"

namespace mw {

MW_DEFINE_COMPONENT(Collider2D) {
    t.Field("isTrigger", &Collider2D::isTrigger);
    t.Field("offset", &Collider2D::offset);
}

const std::string& Collider2D::tag() const { return gameObject().tag; }

bool Collider2D::OverlapPoint(Vec2 world) const {
    Shape2D s;
    return isActiveAndEnabled() && WorldShape(s) && s.Contains(world);
}

void Collider2D::OnDisable() {
    if (Engine* e = Engine::Current())
        if (auto* physics = e->Get<Physics2DSystem>()) physics->EndContactsOf(*this);
}

// The offset goes through the full transform, so it turns and scales with the object. The axes
// stay unit length, which leaves scaling to the caller; at 90 degrees axisX is (0, 1) and axisY is
// (-1, 0).
void Collider2D::Place(Shape2D& out, Vec3& scale) const {
    const Transform& t = transform();
    out.centre = t.TransformPoint({offset.x, offset.y, 0}).xy();
    scale = t.lossyScale();
    float rad = t.rotation().ZDegrees() * 3.14159265358979f / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    out.axisX = {c, s};
    out.axisY = {-s, c};
}

}  // namespace mw
