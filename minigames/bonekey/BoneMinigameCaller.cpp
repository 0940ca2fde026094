/*
 * Dims the gameplay window, activates a minigame on the current level, shows the panel, and only
 * then takes the level's interactables out of play. A missing window, level or panel skips just
 * its own step.
 */
#include "minigames/bonekey/BoneMinigameCaller.h"

#include "items/InteractableObject.h"
#include "story/Level.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(BoneMinigameCaller) {
    t.Field("boneKeyMinigameParent", &BoneMinigameCaller::boneKeyMinigameParent);
    t.Op("CallBoneKeyMinigame", &BoneMinigameCaller::CallBoneKeyMinigame);
}

void BoneMinigameCaller::CallBoneKeyMinigame() {
    if (UIManager::instance)
        if (GameplayWindow* hud = UIManager::instance->gameplayWindow.get())
            if (Animator* fade = hud->lightFade.get()) fade->SetBool("isShown", true);
    Level* level = InteractableObject::CurrentLevel();
    // The door lock passes 0 for its keypad, so the bone minigame needs an index of its own.
    if (level) level->ActivateMinigame(1);
    if (Animator* panel = boneKeyMinigameParent.get()) panel->SetBool("isShown", true);
    // The level's timeline hands the interactables back when it needs them.
    if (level) level->SetAllInteractiveness(false);
}

}  // namespace mw
