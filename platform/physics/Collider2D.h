#pragma once
// Base of the 2D colliders. A collider takes part in trigger contacts and
// pointer hits while it is active and enabled; its tag is its object's tag.
// Placement comes from the object's world position, rotation about z and
// lossy scale; a collider scaled to nothing (a hidden dragged object at
// scale 0) touches nothing and is never hit.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Shape2D.h"

namespace mw {

class Collider2D : public Component {
    MW_COMPONENT(Collider2D, Component)
public:
    bool isTrigger = false;
    Vec2 offset;  // local units, from the object's origin

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const { return this->tag() == tag; }

    // The shape in world units; false when it has no area.
    virtual bool WorldShape(Shape2D& out) const = 0;
    bool OverlapPoint(Vec2 world) const;

protected:
    // Contacts of a collider that goes end at once (see Physics2DSystem).
    void OnDisable() override;

    // Centre and axes shared by every shape; `scale` is the lossy scale.
    void Place(Shape2D& out, Vec3& scale) const;
};

}  // namespace mw
