/*
 * Splits dragging between input and physics: a touch only writes targetPos, and FixedUpdate moves
 * the body toward it at its own rate. OnEnable starts the target at the current position, so until
 * a touch comes only offset can move the object. Subscribe and Unsubscribe share isSubscribed,
 * which keeps repeated calls harmless.
 */
#include "items/Draggable.h"

#include "feedback/VibrationManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace mw {

MW_DEFINE_COMPONENT(Draggable) {
    t.Field("limitZ", &Draggable::limitZ);
    t.Field("levelsAllowed", &Draggable::levelsAllowed);
    t.Field("rbody", &Draggable::rbody);
    t.Field("speed", &Draggable::speed);
    t.Field("offset", &Draggable::offset);
}

namespace {
constexpr float kHapticInterval = 0.3f;
// Frame deltas summed in floats land a hair under 0.3 s after 0.3 s of frames.
constexpr float kTimeRounding = 1e-6f;
}  // namespace

void Draggable::OnEnable() { targetPos = transform().position(); }

void Draggable::FixedUpdate() {
    const Vec3 target = targetPos + offset;
    const Vec3 current = transform().position();
    const float max = speed * Time::fixedDeltaTime();
    const Vec3 d = target - current;
    const float length = d.Length();
    Vec3 next = target;
    // Goes the fraction max / length of the way: with max 0.2 and a target 1 away, next is 0.2
    // along. Within max it lands exactly on the target instead of overshooting. The zero test
    // keeps a negative max from dividing by zero.
    if (!(length == 0 || (max >= 0 && length <= max))) next = current + d * (max / length);
    if (Rigidbody2D* body = rbody.get()) body->MovePosition(next.xy());
}

void Draggable::Subscribe() {
    if (isSubscribed) return;
    TouchGestures::On(GestureEvent::TouchDown, *this, [this](const Gesture& g) { TouchDown(g); });
    isSubscribed = true;
}

void Draggable::Unsubscribe() {
    if (!isSubscribed) return;
    TouchGestures::Off(GestureEvent::TouchDown, *this);
    isSubscribed = false;
}

void Draggable::TouchDown(const Gesture& _gesture) {
    if (VibrationManager* v = VibrationManager::Instance.get()) {
        hapticTimer += Time::deltaTime();
        if (hapticTimer >= kHapticInterval - kTimeRounding) {
            hapticTimer = 0;
            v->StartCoroutine(v->TriggerVibration(1.0f, 1, HapticTypes::SoftImpact));
        }
    }
    targetPos = _gesture.GetWorldPosition(limitZ);
}

}  // namespace mw
