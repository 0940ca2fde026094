/*
 * Lets a finger drag a taser piece towards its slot and decides, on release, whether it stays or
 * goes back. Subscribed pieces hear touches meant for other objects too, so TouchStart marks the
 * picked piece and FixedUpdate moves it only while that mark is set. TouchUp stops listening
 * first: a good drop reports to the minigame and glides in, a bad one glides home and listens
 * again at the end. PlayPlace feeds the same handlers with a made-up finger, so a screen-reader
 * press obeys the same rules as a real touch.
 */
#include "minigames/taser/TaserBatteries.h"

#include "minigames/taser/TaserMinigame.h"
#include "platform/camera/Camera.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "ui/AccessibleButton.h"
#include "ui/Helper.h"
#include "ui/ShownTexts.h"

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
    // The minigame's set-up and the glide home both go back to this spot, so it is recorded before
    // a drag can move the piece.
    startingPos = transform().position();
    // Without a slot the piece can never go in, and the level would wait for ever.
    if (!target) Log::Warning("TaserBatteries " + gameObject().name + ": no target slot; the piece always returns");
    if (!myMinigame) Log::Warning("TaserBatteries " + gameObject().name + ": no myMinigame; placing it counts nowhere");
}

// A pressed drag ends with the object's routines.
void TaserBatteries::OnEnable() {
    Draggable::OnEnable();
    // A PlayPlace cut off midway never reaches its last line; a flag left true would keep the
    // piece from being offered again.
    placing_ = false;
}

void TaserBatteries::FixedUpdate() {
    // The base class's follow step is held back during the glide home, so that the two do not both
    // drive the body.
    if (!isReturning && isSelected) Draggable::FixedUpdate();
}

void TaserBatteries::Subscribe() {
    if (isSubscribed) return;
    // After a failed drop the old target still lies where the finger let go; keeping it could pull
    // the piece back there.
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
    // Cleared before the pick test, so a lift that belongs to another object ends the selection
    // too.
    isSelected = false;
    if (!PickedMe(_gesture)) return;
    GameObject* slot = target.get();
    // Measured before either glide starts, while the piece is still where it was dropped.
    const bool near = Near();
    Unsubscribe();
    // A lid without a minigame is sent back as well, because nothing can tell that it is unlocked.
    // Past this test the slot is known to exist, since Near() is false without one.
    if (!near || (imLid && !(myMinigame && myMinigame->canUseLid))) {
        ReturnToOriginalPlace();
        return;
    }
    targetPos = slot->transform().position();
    // Progress counts at the release, not at the end of the glide. The lid test above must come
    // first, as this call may change canUseLid.
    if (TaserMinigame* m = myMinigame.get()) m->CompleteCondition();
    MoveToTarget();
}

bool TaserBatteries::Near() const {
    GameObject* slot = target.get();
    // The limit itself is outside: with 0.5, a piece 0.3 across and 0.2 up from the slot (about
    // 0.36 away) is near, one exactly 0.5 away is not. A neededDistance of 0 never accepts a
    // piece.
    return slot && (transform().position().xy() - slot->transform().position().xy()).Length() < neededDistance;
}

std::string TaserBatteries::AccessibleLabel() const {
    if (imLid) return Tr(Shown("Put on the lid"));
    if (const TaserMinigame* m = myMinigame.get())
        for (size_t i = 0; i < m->batteries.size(); ++i)
            if (m->batteries[i].get() == this) {
                std::string said = Tr(Shown("Put in battery {n}"));
                const size_t at = said.find("{n}");
                // Numbers are spoken from 1, so batteries[0] is battery 1. A translation without
                // the {n} mark is spoken as it stands.
                return at == std::string::npos ? said : said.replace(at, 3, std::to_string(i + 1));
            }
    return "Put in " + gameObject().name;
}

// The lid is offered before it may go on too: a finger may try it early and see it glide back.
void TaserBatteries::LateUpdate() {
    if (!isSubscribed || isReturning || placing_ || !Camera::main()) return;
    const Collider2D* c = GetComponent<Collider2D>();
    if (!c || !c->isActiveAndEnabled()) return;
    Ref<TaserBatteries> self(this);
    AccessibleButton::OfferAction(*this, 0, AccessibleLabel(), AccessibleButton::LayoutRectAt(transform().position(), 200),
                                  [self] {
                                      // The press may come after the offer was made, so the piece
                                      // and its state are tested again here.
                                      TaserBatteries* p = self.get();
                                      if (p && p->isSubscribed && !p->isReturning && !p->placing_)
                                          p->StartCoroutine(p->PlayPlace());
                                  });
}

Routine TaserBatteries::PlayPlace() {
    placing_ = true;
    Gesture finger;
    finger.fingerIndex = 0;
    finger.pickedObject = Ref<GameObject>(&gameObject());
    if (Camera* cam = Camera::main()) finger.position = finger.startPosition = cam->WorldToScreenPoint(transform().position()).xy();
    TouchStart(finger);
    // Stops at the same Near() that TouchUp tests, so letting go then counts as a good drop.
    // Running out of frames, or having no slot or camera, leads to the same TouchUp, which judges
    // the piece where it is.
    for (int frame = 0; frame < kPlaceFrames && isSubscribed && !Near(); ++frame) {
        Camera* cam = Camera::main();
        GameObject* slot = target.get();
        if (!cam || !slot) break;
        finger.position = cam->WorldToScreenPoint(slot->transform().position() - offset).xy();
        TouchDown(finger);
        co_await WaitFrame{};
    }
    // If something else unsubscribed the piece meanwhile, the touch has already been settled and
    // must not be judged twice.
    if (isSubscribed) TouchUp(finger);
    placing_ = false;
}

void TaserBatteries::ReturnToOriginalPlace() {
    isReturning = true;
    StartCoroutine(IEReturnToOriginalPlace());
}

void TaserBatteries::MoveToTarget() { StartCoroutine(IEMoveToTarget()); }

Routine TaserBatteries::IEMoveToTarget() {
    GameObject* slot = target.get();
    // Also reachable as a scene operation, where no slot test has gone before.
    if (!slot) co_return;
    co_await Helper::IEMoveWithRigidbody2D(rbody, slot->transform().position(), kGlideTime);
}

Routine TaserBatteries::IEReturnToOriginalPlace() {
    co_await Helper::IEMoveWithRigidbody2D(rbody, startingPos, kGlideTime);
    // Listening resumes only once the piece is home, so it cannot be grabbed halfway and Subscribe
    // takes the home position as its follow target.
    Subscribe();
    isReturning = false;
}

}  // namespace mw
