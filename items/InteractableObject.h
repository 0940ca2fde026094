#pragma once
// Base of the scene objects a player taps without taking an item (the light
// bulb, rotten food, the trapped rat, the door lock). The level director
// switches `canInteract` through its interactables list; comments started by
// a tap are kept `cooldownTimer` seconds apart. While it takes taps it is
// offered to screen readers and the keyboard under `accessibleLabel`.
#include <string>
#include <vector>

#include "platform/audio/SoundEffect.h"
#include "platform/canvas/UiEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "story/StoryRecords.h"

namespace mw {

class Level;

class InteractableObject : public Component {
    MW_COMPONENT(InteractableObject, Component)
public:
    bool canInteract = false;      // taps are ignored while false
    std::vector<bool> conditions;  // indexed by a subclass's own enumeration
    std::vector<UiEvent> actions;  // designer-set; invoked by subclasses
    float cooldownTimer = 0;       // seconds between two comments
    std::string accessibleLabel;   // what a screen reader says; empty: from the object's name
    const SoundEffect* tapSound = nullptr;  // a tap that does something

    // `accessibleLabel`, else the object's name in words ("TrappedRat": "Trapped rat").
    std::string AccessibleLabel() const;

    bool canTriggerDialogueNow() const { return canTriggerDialogue; }

    // The live level: the loader's current one, else the last started one.
    static Level* CurrentLevel();

protected:
    void Update() override;
    // Offers the object while a tap would reach it and do something: shown,
    // interactable, out of its cooldown, with its collider on.
    void LateUpdate() override;
    // False once a tap can no longer change anything (a rat already freed).
    virtual bool StillActs() const { return true; }

    // For a tap that got past the subclass's checks.
    void PlayTapSound() const;
    // Starts the cooldown of a comment tap.
    void RestartCooldown();
    // NextAnimationByDrag of the current level.
    static void Branch(int _next, const ScriptableLevel* _level);

    float currentCDTimer = 0;
    bool canTriggerDialogue = true;
};

}  // namespace mw
