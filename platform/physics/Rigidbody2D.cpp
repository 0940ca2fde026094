/*
 * Stores a requested move until the physics step applies it through SetPosition, which changes x
 * and y at once.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/engine/Transform.h"

namespace mw {

MW_DEFINE_COMPONENT(Rigidbody2D) { t.Field("bodyType", &Rigidbody2D::bodyType); }

Vec2 Rigidbody2D::position() const { return transform().position().xy(); }

void Rigidbody2D::SetPosition(Vec2 world) {
    Vec3 p = transform().position();
    transform().SetPosition({world.x, world.y, p.z});
}

void Rigidbody2D::MovePosition(Vec2 world) {
    if (bodyType == RigidbodyType2D::Static) return;
    target_ = world;
    pending_ = true;
}

void Rigidbody2D::ApplyPendingMove() {
    if (!pending_) return;
    // Clearing the flag makes each request act once; later steps leave the object free to be moved
    // by other means.
    pending_ = false;
    SetPosition(target_);
}

}  // namespace mw
