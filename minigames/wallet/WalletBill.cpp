/*
 * Slides a banknote up out of the wallet under a finger and pays for it once it has risen far
 * enough. TouchDown sets the follow target, FixedUpdate moves the bill towards it, and Update
 * clamps the height and calls Take past the line. Take unsubscribes this bill and has the minigame
 * subscribe the next, while an early lift glides it back and then subscribes it again. PlayPull
 * drives the same handlers for a screen-reader press.
 */
#include "minigames/wallet/WalletBill.h"

#include "items/InteractableObject.h"
#include "minigames/wallet/WalletMinigame.h"
#include "platform/animation/Animator.h"
#include "story/Level.h"
#include "platform/camera/Camera.h"
#include "ui/AccessibleButton.h"
#include "ui/Helper.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(WalletBill) {
    t.Field("myMinigame", &WalletBill::myMinigame);
    t.Field("completeOffset", &WalletBill::completeOffset);
    t.Field("startingPos", &WalletBill::startingPos);
    t.Field("limitsY", &WalletBill::limitsY);
    t.Op("CompleteBill", &WalletBill::CompleteBill);
    t.Op("ReturnBillToWallet", &WalletBill::ReturnBillToWallet);
}

namespace {
// The level tutorial's bill-pull hint.
constexpr size_t kBillHint = 1;
}  // namespace

void WalletBill::Awake() {
    if (Animator* a = GetComponent<Animator>()) a->SetBool("isShown", true);
}

// A pressed drag ends with the object's routines.
void WalletBill::OnEnable() {
    Draggable::OnEnable();
    pulling_ = false;
}

void WalletBill::FixedUpdate() {
    // A bill that becomes current while the finger is still down from the last one has canMove_
    // false, so it stays put until a new touch starts.
    if (isSubscribed && canMove_) Draggable::FixedUpdate();
}

void WalletBill::Update() {
    // A reference, so the clamp below writes straight into the transform.
    Vec3& local = transform().localPosition;
    if (local.y < limitsY.x) {
        local.y = limitsY.x;
    } else if (local.y > limitsY.y) {
        local.y = limitsY.y;
    }
    // Checked after the clamp, so a fast pull that overshoots still counts. With limitsY (-1, 2)
    // and completeOffset 0.2 the line is about 1.8: a bill thrown to 2.5 is clamped to 2 and
    // taken.
    if (local.y > limitsY.y - completeOffset && isSubscribed) Take();
}

void WalletBill::Take() {
    // First of all, because Update would otherwise take and pay for the same bill again on the
    // next frame.
    Unsubscribe();
    targetPos = transform().position();
    // On the last bill this completes the minigame, so the level is released before the money
    // below is added.
    if (WalletMinigame* m = myMinigame.get()) m->GoToNextBill();
    if (Animator* a = GetComponent<Animator>()) a->SetBool("isShown", false);
    if (UIManager* ui = UIManager::instance.get())
        if (CurrencyCounter* counter = ui->normalCurrencyCounter.get())
            counter->ChangeCurrency(WalletMinigame::kBillValue);
}

void WalletBill::Subscribe() {
    if (isSubscribed) return;
    // The bill may have been put back since the last touch; an old target would draw it away from
    // where it now stands.
    targetPos = transform().position();
    TouchGestures::On(GestureEvent::TouchStart, *this, [this](const Gesture& g) { TouchStart(g); });
    TouchGestures::On(GestureEvent::TouchDown, *this, [this](const Gesture& g) { TouchDown(g); });
    TouchGestures::On(GestureEvent::TouchUp, *this, [this](const Gesture& g) { TouchUp(g); });
    isSubscribed = true;
}

void WalletBill::Unsubscribe() {
    if (!isSubscribed) return;
    TouchGestures::Off(GestureEvent::TouchStart, *this);
    TouchGestures::Off(GestureEvent::TouchDown, *this);
    TouchGestures::Off(GestureEvent::TouchUp, *this);
    isSubscribed = false;
}

void WalletBill::TouchStart(const Gesture&) { canMove_ = true; }

void WalletBill::TouchDown(const Gesture& _gesture) {
    Draggable::TouchDown(_gesture);
    // Overwrites what the base class worked out for x and z, leaving only the height to the
    // finger.
    targetPos.x = startingPos.x;
    targetPos.z = 0;
    if (Level* l = InteractableObject::CurrentLevel())
        if (Tutorial* tutorial = l->levelTutorial.get())
            if (tutorial->elements.size() > kBillHint)
                if (GameObject* hint = tutorial->elements[kBillHint].get())
                    if (hint->activeSelf()) hint->SetActive(false);
}

void WalletBill::TouchUp(const Gesture&) {
    canMove_ = false;
    // The bill ignores touches during the glide back; IEReturnBillToWallet turns them on again
    // when it ends.
    Unsubscribe();
    ReturnBillToWallet();
}

void WalletBill::LateUpdate() {
    if (!isSubscribed || pulling_ || !Camera::main()) return;
    Ref<WalletBill> self(this);
    AccessibleButton::OfferAction(*this, 0, "Pull out a bill", AccessibleButton::LayoutRectAt(transform().position(), 300),
                                  [self] {
                                      WalletBill* b = self.get();
                                      if (b && b->isSubscribed && !b->pulling_) b->StartCoroutine(b->PlayPull());
                                  });
}

Routine WalletBill::PlayPull() {
    pulling_ = true;
    Gesture finger;
    finger.fingerIndex = 0;
    TouchStart(finger);
    // Take unsubscribes the bill, which is what ends this loop on success. Otherwise the bill is
    // let go after kPullFrames and glides back.
    for (int frame = 0; frame < kPullFrames && isSubscribed; ++frame) {
        Camera* cam = Camera::main();
        if (!cam) break;
        // The top of the bill's way: the finger goes no higher than the bill may.
        Vec3 top = transform().localPosition;
        top.y = limitsY.y;
        // limitsY is a local height, while the camera needs a world point. A bill without a parent
        // has the two the same.
        if (Transform* parent = transform().parent()) top = parent->TransformPoint(top);
        finger.position = cam->WorldToScreenPoint(top).xy();
        TouchDown(finger);
        co_await WaitFrame{};
    }
    // Taken bills hear no more of the touch, as with a finger.
    if (isSubscribed) TouchUp(finger);
    pulling_ = false;
}

void WalletBill::CompleteBill() { gameObject().SetActive(false); }

void WalletBill::ReturnBillToWallet() { StartCoroutine(IEReturnBillToWallet()); }

Routine WalletBill::IEReturnBillToWallet() {
    co_await Helper::IEMoveWithRigidbody2D(rbody, startingPos, kGlideTime);
    // Must follow the glide, so that the follow target is taken at the wallet and not at the place
    // of release.
    Subscribe();
}

}  // namespace mw
