// The level's pickups, as its timeline addresses them.
#include "items/ItemPickUp.h"
#include "platform/engine/Scene.h"
#include "story/Level.h"

namespace mw {

void Level::ActivateLevelInteractables() {
    Scene* scene = Scene::Current();
    if (!scene) return;
    for (ItemPickUp* p : scene->FindObjectsOfType<ItemPickUp>()) p->ActivateAnimation();
}

}  // namespace mw
