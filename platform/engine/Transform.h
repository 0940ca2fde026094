#pragma once
// Placement of a scene object relative to its parent. Local values are plain
// fields; world values are computed through the parent chain on each call.
#include <string_view>

#include "platform/engine/Math.h"

namespace mw {

class GameObject;

class Transform {
public:
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    Quat rotation() const;  // world
    void SetRotation(Quat world);
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

private:
    friend class GameObject;
    explicit Transform(GameObject* owner) : owner_(owner) {}
    GameObject* owner_;
};

}  // namespace mw
