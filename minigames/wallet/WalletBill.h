#pragma once
// One banknote of the wallet. While it is the current bill, a touch anywhere
// lets it slide after the finger's height (never sideways), between
// `limitsY.x` and `limitsY.y` of local height; risen above
// `limitsY.y - completeOffset` it is taken (so `completeOffset` must be above
// 0, or the bill held at the top never counts). Let go earlier, it glides back.
//
//   {"type": "WalletBill", "rbody": ".", "speed": 40, "limitZ": 10, "myMinigame": "../..",
//    "completeOffset": 0.2, "startingPos": [0, -1, 0], "limitsY": [-1, 2]}
//
// `startingPos` is both the bill's place in its parent and a world position
// (the glide back, the sideways lock): the template places the parent so
// that the two agree. The object carries an animation controller with the
// bool "isShown" (false plays the hide animation, whose end may call
// CompleteBill) and a body. The current bill is offered to screen readers
// ("Pull out a bill"): a press is a touch that draws it up until it is taken.
#include "items/Draggable.h"
#include "platform/engine/Routine.h"

namespace mw {

class WalletMinigame;

class WalletBill : public Draggable {
    MW_COMPONENT(WalletBill, Draggable)
public:
    static constexpr float kGlideTime = 0.1f;
    static constexpr int kPullFrames = 120;  // a pressed pull lets go by then, taken or not

    Ref<WalletMinigame> myMinigame;
    float completeOffset = 0;
    Vec3 startingPos;
    Vec2 limitsY;  // lowest (x) and highest (y) local height

    // Touch start, touch down and touch up; the follow target starts where the bill stands.
    void Subscribe() override;
    void Unsubscribe() override;
    void TouchStart(const Gesture& _gesture);
    // Follows the finger's height only; hides the level's bill-pull hint.
    void TouchDown(const Gesture& _gesture) override;
    void TouchUp(const Gesture& _gesture);

    // For the scene (the hide animation's end, an event list).
    void CompleteBill();
    void ReturnBillToWallet();
    Routine IEReturnBillToWallet();
    // A touch held above the take line until the bill is taken.
    Routine PlayPull();

    bool canMove() const { return canMove_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Take();

    bool canMove_ = false;  // a touch that this bill saw begin is in progress
    bool pulling_ = false;  // a pressed pull is under way
};

}  // namespace mw
