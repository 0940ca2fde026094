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
// CompleteBill) and a body.
#include "items/Draggable.h"
#include "platform/engine/Routine.h"

namespace mw {

class WalletMinigame;

class WalletBill : public Draggable {
    MW_COMPONENT(WalletBill, Draggable)
public:
    static constexpr float kGlideTime = 0.1f;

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

    bool canMove() const { return canMove_; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Take();

    bool canMove_ = false;  // a touch that this bill saw begin is in progress
};

}  // namespace mw
