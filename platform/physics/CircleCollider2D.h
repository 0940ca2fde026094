#pragma once
// A circle; an unevenly scaled object scales it by its larger axis.
#include "platform/physics/Collider2D.h"

namespace mw {

class CircleCollider2D : public Collider2D {
    MW_COMPONENT(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;  // local units, before the object's scale

    bool WorldShape(Shape2D& out) const override;
};

}  // namespace mw
