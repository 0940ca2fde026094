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
// Offered to screen readers while it can be dragged ("Put in battery 1",
// "Put on the lid"): a press is a touch on the piece drawn to its slot.
#include <string>

#include "items/Draggable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace mw {

class TaserMinigame;

class TaserBatteries : public Draggable {
    MW_COMPONENT(TaserBatteries, Draggable)
public:
    static constexpr float kGlideTime = 0.1f;
    static constexpr int kPlaceFrames = 120;  // a pressed drag lets go by then, near or not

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
    // A touch on the piece, held over its slot until the piece is near, then lifted.
    Routine PlayPlace();
    std::string AccessibleLabel() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    bool PickedMe(const Gesture& _gesture) const;
    bool Near() const;

    bool placing_ = false;  // a pressed drag is under way
};

}  // namespace mw
