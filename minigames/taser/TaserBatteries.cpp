#include "minigames/taser/TaserBatteries.h"

#include "minigames/taser/TaserMinigame.h"
#include "platform/log/Log.h"
#include "ui/Helper.h"

namespace mw {

MW_DEFINE_COMPONENT(TaserBatteries) {
    t.Field("myMinigame", &TaserBatteries::myMinigame);
    t.Field("imLid", &TaserBatteries::imLid);
    t.Field("target", &TaserBatteries::target);
    t.Field("neededDistance", &TaserBatteries::neededDistance);
    t.Op("ReturnToOriginalPlace", &TaserBatteries::ReturnToOriginalPlace);
    t.Op("MoveToTarget", &TaserBatteries::MoveToTarget);
}

void TaserBatteries::Awake() {
    startingPos = transform().position();
    // Without a slot the piece can never go in, and the level would wait for ever.
    if (!target) Log::Warning("TaserBatteries " + gameObject().name + ": no target slot; the piece always returns");
    if (!myMinigame) Log::Warning("TaserBatteries " + gameObject().name + ": no myMinigame; placing it counts nowhere");
}

void TaserBatteries::FixedUpdate() {
    if (!isReturning && isSelected) Draggable::FixedUpdate();
}

void TaserBatteries::Subscribe() {
    if (isSubscribed) return;
    targetPos = transform().position();
    TouchGestures::On(GestureEvent::TouchStart, *this, [this](const Gesture& g) { TouchStart(g); });
    TouchGestures::On(GestureEvent::TouchDown, *this, [this](const Gesture& g) { TouchDown(g); });
    TouchGestures::On(GestureEvent::TouchUp, *this, [this](const Gesture& g) { TouchUp(g); });
    isSubscribed = true;
}

void TaserBatteries::Unsubscribe() {
    if (!isSubscribed) return;
    TouchGestures::Off(GestureEvent::TouchStart, *this);
    TouchGestures::Off(GestureEvent::TouchDown, *this);
    TouchGestures::Off(GestureEvent::TouchUp, *this);
    isSubscribed = false;
}

bool TaserBatteries::PickedMe(const Gesture& _gesture) const { return _gesture.pickedObject.get() == &gameObject(); }

void TaserBatteries::TouchStart(const Gesture& _gesture) {
    if (PickedMe(_gesture)) isSelected = true;
}

void TaserBatteries::TouchUp(const Gesture& _gesture) {
    isSelected = false;
    if (!PickedMe(_gesture)) return;
    GameObject* slot = target.get();
    const bool near =
        slot && (transform().position().xy() - slot->transform().position().xy()).Length() < neededDistance;
    Unsubscribe();
    if (!near || (imLid && !(myMinigame && myMinigame->canUseLid))) {
        ReturnToOriginalPlace();
        return;
    }
    targetPos = slot->transform().position();
    if (TaserMinigame* m = myMinigame.get()) m->CompleteCondition();
    MoveToTarget();
}

void TaserBatteries::ReturnToOriginalPlace() {
    isReturning = true;
    StartCoroutine(IEReturnToOriginalPlace());
}

void TaserBatteries::MoveToTarget() { StartCoroutine(IEMoveToTarget()); }

Routine TaserBatteries::IEMoveToTarget() {
    GameObject* slot = target.get();
    if (!slot) co_return;
    co_await Helper::IEMoveWithRigidbody2D(rbody, slot->transform().position(), kGlideTime);
}

Routine TaserBatteries::IEReturnToOriginalPlace() {
    co_await Helper::IEMoveWithRigidbody2D(rbody, startingPos, kGlideTime);
    Subscribe();
    isReturning = false;
}

}  // namespace mw
