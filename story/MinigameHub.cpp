/*
 * Exposes the list of minigame roots and the hint option to level data, and deactivates all the
 * roots at once, skipping empty slots.
 */
#include "story/MinigameHub.h"

#include "platform/engine/GameObject.h"

namespace mw {

MW_DEFINE_COMPONENT(MinigameHub) {
    t.Field("elements", &MinigameHub::elements);
    t.Field("hideHintsOnOpen", &MinigameHub::hideHintsOnOpen);
    t.Op("TurnOffAllMinigames", &MinigameHub::TurnOffAllMinigames);
}

void MinigameHub::TurnOffAllMinigames() {
    for (const auto& e : elements)
        if (GameObject* o = e.get()) o->SetActive(false);
}

}  // namespace mw
