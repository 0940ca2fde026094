#pragma once
// One piece of the taser (a battery or the lid), dragged by a touch that
// begins on it. Let go nearer its slot than `neededDistance` (x and y only),
// it glides in and stays; otherwise, or the lid before the batteries are in,
// it glides back to where it started and may be dragged again.
//
//   {"type": "TaserBatteries", "rbody": ".", "speed": 40, "limitZ": 10,
//    "myMinigame": "..", "target": "Slots/Battery1", "neededDistance": 0.5}
//
// The object needs a 2D collider (the touch must begin on it) and a body.
#include "items/Draggable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace mw {

class TaserMinigame;

class TaserBatteries : public Draggable {
    MW_COMPONENT(TaserBatteries, Draggable)
public:
    static constexpr float kGlideTime = 0.1f;

    Ref<TaserMinigame> myMinigame;
    bool imLid = false;
    Ref<GameObject> target;  // the slot
    float neededDistance = 0;
    Vec3 startingPos;        // world position when created
    bool isReturning = false;
    bool isSelected = false;  // the current touch began on this piece

    // Touch start, touch down and touch up; the follow target starts where the piece stands.
    void Subscribe() override;
    void Unsubscribe() override;
    void TouchStart(const Gesture& _gesture);
    void TouchUp(const Gesture& _gesture);

    void ReturnToOriginalPlace();
    void MoveToTarget();
    Routine IEReturnToOriginalPlace();
    Routine IEMoveToTarget();

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    bool PickedMe(const Gesture& _gesture) const;
};

}  // namespace mw
