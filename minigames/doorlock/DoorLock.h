#pragma once
// A locked door's lock in the scene: a tap opens the code keypad over the
// dimmed scene; the right code marks it solved, branches the level (option
// 1) and runs the designer's action. `conditions[0]` is the solved flag,
// `actions[0]` the action.
#include "items/InteractableObject.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace mw {

class LockMinigame;

class DoorLock : public InteractableObject {
    MW_COMPONENT(DoorLock, InteractableObject)
public:
    static constexpr const char* kNoActionError = "The door lock must have an action to perform when the lock is solved.";

    Ref<Animator> lockMinigameParent;  // keypad panel; its first child carries the LockMinigame
    Ref<SpriteRenderer> lockDigits;    // the lock's own display
    Ref<Animator> lightBulb;           // the light beside the door
    const Sprite* neutralIcon = nullptr;
    const Sprite* correctIcon = nullptr;
    const Sprite* wrongIcon = nullptr;

    bool IsSolved() const { return !conditions.empty() && conditions[0]; }
    LockMinigame* keypad() const;

    void ShowAnswer(bool _isCorrect);
    Routine IE_ShowAnswer(bool _isCorrect);

    // The box collider that takes the lock's taps; off while the keypad is open.
    void SetColliderEnabled(bool _on);

protected:
    void OnEnable() override;

private:
    void OnPointerDown(const PointerEventData& _data) override;
    // Offered to screen readers and the keyboard while a tap would open it.
    void LateUpdate() override;

    Ref<LockMinigame> lockMinigame;
};

}  // namespace mw
