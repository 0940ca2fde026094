#pragma once
// An axis-aligned box in the object's own frame (it turns with the object).
#include "platform/physics/Collider2D.h"

namespace mw {

class BoxCollider2D : public Collider2D {
    MW_COMPONENT(BoxCollider2D, Collider2D)
public:
    Vec2 size{1, 1};  // local units, before the object's scale

    bool WorldShape(Shape2D& out) const override;
};

}  // namespace mw
