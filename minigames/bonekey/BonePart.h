#pragma once
// One piece of the bone: each tap shakes it and the camera; when its taps
// are used up it vanishes and counts itself off the minigame. Offered to
// screen readers and the keyboard ("Bone piece 1") while a tap would hit it.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"

namespace mw {

class BonePart : public Component {
    MW_COMPONENT(BonePart, Component)
public:
    static constexpr float kShakeMagnitude = 0.2f;

    int hp = 3;  // taps left

    bool CanInteract() const { return canInteract; }

    // Animation events of the piece's own clips.
    void OnShakeEnd();
    void OnDisappearEnd();

protected:
    void OnEnable() override;
    void OnPointerDown(const PointerEventData& _data) override;
    void LateUpdate() override;

private:
    Ref<Animator> anmtr;
    bool canInteract = false;
};

}  // namespace mw
