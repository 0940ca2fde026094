#include "items/InteractableObject.h"

#include "platform/engine/Engine.h"
#include "story/Level.h"
#include "story/LevelManager.h"

namespace mw {

MW_DEFINE_COMPONENT(InteractableObject) {
    t.Field("canInteract", &InteractableObject::canInteract);
    t.Field("conditions", &InteractableObject::conditions);
    t.Field("actions", &InteractableObject::actions);
    t.Field("cooldownTimer", &InteractableObject::cooldownTimer);
}

Level* InteractableObject::CurrentLevel() { return LevelManager::LiveLevel(); }

void InteractableObject::Update() {
    if (canTriggerDialogue) return;
    currentCDTimer += Time::deltaTime();
    if (currentCDTimer >= cooldownTimer) canTriggerDialogue = true;
}

void InteractableObject::RestartCooldown() {
    canTriggerDialogue = false;
    currentCDTimer = 0;
}

void InteractableObject::Branch(int _next, const ScriptableLevel* _level) {
    if (Level* l = CurrentLevel()) l->NextAnimationByDrag(_next, _level);
}

}  // namespace mw
