#pragma once
// Base of everything the player drags (inventory items, the taser's
// batteries, the wallet's bills): while subscribed, every frame a finger is
// down moves its target to the finger, and each physics step moves the body
// toward the target at no more than `speed`.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/Rigidbody2D.h"

namespace mw {

class Draggable : public Component {
    MW_COMPONENT(Draggable, Component)
public:
    bool isSubscribed = false;
    float limitZ = 0;                // depth of the touch's world point
    std::vector<int> levelsAllowed;  // only the batteries read it
    Ref<Rigidbody2D> rbody;
    float speed = 0;  // world units per second
    Vec3 offset;      // where the object sits from the finger

    // Registers the touch-down handler; does nothing when already registered.
    virtual void Subscribe();
    virtual void Unsubscribe();
    // Any finger, every frame it is down: a soft tick every 0.3 s held, and
    // the finger's world point becomes the target.
    virtual void TouchDown(const Gesture& _gesture);

    const Vec3& TargetPos() const { return targetPos; }

protected:
    void OnEnable() override;
    void FixedUpdate() override;

    Vec3 targetPos;

private:
    float hapticTimer = 0;  // kept across drags on purpose
};

}  // namespace mw
