/*
 * Converts placement between an object's local space and the world by recursing through its
 * parents, with the topmost object's local values taken as world values. Nothing is cached, so a
 * changed parent shows in the next call, and each call costs as much as the chain is deep.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

namespace mw {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation.Rotate(local * localScale) + localPosition;
    const Transform* t = parent();
    return t ? t->TransformPoint(p) : p;
}

// Undoes the parents first, then position, rotation and scale. With position 10 and scale 2, world
// 16 gives 3.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* t = parent();
    Vec3 p = t ? t->InverseTransformPoint(world) : world;
    p = localRotation.Inverse().Rotate(p - localPosition);
    // An axis scaled to zero gives 0 instead of a division by zero.
    auto safe = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
    return {p.x * safe(localScale.x), p.y * safe(localScale.y), p.z * safe(localScale.z)};
}

Vec3 Transform::position() const {
    const Transform* t = parent();
    return t ? t->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* t = parent();
    localPosition = t ? t->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* t = parent();
    return t ? t->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
    const Transform* t = parent();
    localRotation = t ? t->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    const Transform* t = parent();
    return t ? t->lossyScale() * localScale : localScale;
}

}  // namespace mw
