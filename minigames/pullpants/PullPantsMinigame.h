#pragma once
// Trousers the player grabs and pulls down towards a goal mark. While held
// they follow the finger between their start height and the win line,
// squashing and widening; letting go at or below the win line resumes the
// waiting level. Sits on the trousers' own object, with a BoxCollider2D.
// Offered to screen readers ("Pull the trousers down") while they can be
// grabbed: a press plays the whole pull through the pointer handlers.
//
//   {"type": "PullPantsMinigame", "goalPants": "Goal", "percentageToWin": 0.3,
//    "anmtr": "."}
#include "platform/animation/Animator.h"
#include "platform/audio/SoundEffect.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/physics/BoxCollider2D.h"

namespace mw {

class PullPantsMinigame : public Component {
    MW_COMPONENT(PullPantsMinigame, Component)
public:
    static constexpr float kGrabDelay = 0.6f;  // seconds before the trousers take a press
    static constexpr float kMaxWiden = 0.3f;   // extra width when fully pulled down
    static constexpr int kPullFrames = 30;     // how long a pressed pull drags

    Ref<GameObject> goalPants;    // where the trousers' reference point ends fully pulled down
    float percentageToWin = 0.3f; // win line: 0 the goal, 1 the start
    Ref<Animator> anmtr;          // bool "Deactivated"
    const SoundEffect* pullSound = nullptr;  // as a finger grabs the trousers
    const SoundEffect* doneSound = nullptr;  // let go below the win line

    Routine DelayStart();
    void StartMinigame();
    void CompleteMinigame();

    // How far the trousers are from the goal (0) towards the start (1) for
    // a pointer at world height `pointerY`, with the current grab offset.
    float Fraction(float pointerY) const;
    float difference() const { return difference_; }
    float clickDifference() const { return clickDifference_; }

    // A finger on the trousers drawn down to the goal and let go there.
    Routine PlayPull();

protected:
    void OnEnable() override;
    void OnPointerDown(const PointerEventData& _data) override;
    void OnDrag(const PointerEventData& _data) override;
    void OnPointerUp(const PointerEventData& _data) override;
    void LateUpdate() override;

private:
    float PointerHeight(const PointerEventData& _data) const;
    bool Grabbable() const;

    Ref<BoxCollider2D> col_;
    Ref<Camera> mainCamera_;
    float difference_ = 0;
    float clickDifference_ = 0;
    bool pulling_ = false;  // a pressed pull is under way
};

}  // namespace mw
