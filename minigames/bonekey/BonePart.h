#pragma once
// One piece of the bone: each tap shakes it and the camera; when its taps
// are used up it vanishes and counts itself off the minigame. Offered to
// screen readers and the keyboard ("Bone piece 1") while a tap would hit it.
// Every counted tap is felt and seen at once: a haptic, a flash, a jolt
// and a few chips flying off, and the piece stays a little more cracked
// (darker) with each tap. The reduced motion comfort keeps the flash only.
#include "platform/animation/Animator.h"
#include "platform/audio/SoundEffect.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/services/Haptics.h"

namespace mw {

class BonePart : public Component {
    MW_COMPONENT(BonePart, Component)
public:
    static constexpr float kShakeMagnitude = 0.2f;

    int hp = 3;  // taps left
    Color flashColor{1, 0.55f, 0.35f, 1};
    Color crackedColor{0.72f, 0.62f, 0.5f, 1};  // the tint when one tap is left
    float feedbackSeconds = 0.2f;
    float joltScale = 0.8f;  // how far a tap squashes the piece, of its size
    int chips = 3;           // fragments thrown off by a tap
    HapticTypes tapHaptic = HapticTypes::MediumImpact;
    HapticTypes breakHaptic = HapticTypes::HeavyImpact;
    const SoundEffect* tapSound = nullptr;    // a counted tap that leaves the piece standing
    const SoundEffect* breakSound = nullptr;  // the tap that breaks it off

    bool CanInteract() const { return canInteract; }

    // Animation events of the piece's own clips.
    void OnShakeEnd();
    void OnDisappearEnd();

protected:
    void OnEnable() override;
    void OnPointerDown(const PointerEventData& _data) override;
    void LateUpdate() override;

private:
    void Feedback();
    Routine IEFeedback();
    void ThrowChips();
    Color DamageColor() const;

    Ref<Animator> anmtr;
    bool canInteract = false;
    int fullHp_ = 0;
    bool hasBaseScale_ = false;
    Vec3 baseScale_;
    RoutineHandle feedback_;
};

}  // namespace mw
