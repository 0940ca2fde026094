/*
 * Judges the batteries when the finger lifts. TouchUp gathers the conditions, with InAllowedLevel
 * turning the saved level into a position to compare with the first allowed one. A right drop
 * branches the story and sets isRight; right or wrong, the release then ends in Drop.
 */
#include "items/Draggable_Batterries.h"

#include "characters/Character.h"
#include "items/ItemPickup_Batteries.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "story/StoryRecords.h"

namespace mw {

MW_DEFINE_COMPONENT(Draggable_Batterries) {
    t.Field("optionValue", &Draggable_Batterries::optionValue);
    t.Field("nextScriptable", &Draggable_Batterries::nextScriptable);
}

bool Draggable_Batterries::InAllowedLevel() const {
    if (levelsAllowed.empty()) {
        Log::Error(gameObject().name + ": levelsAllowed is empty, so the batteries are never right");
        return false;
    }
    const LevelManager* m = LevelManager::instance.get();
    const int templates = m ? static_cast<int>(m->rootLevels.size()) : 0;
    const float position = ItemPickup_Batteries::LevelPosition(SaveManager::LoadCurrentLevel(), templates);
    return position == static_cast<float>(levelsAllowed[0]);
}

void Draggable_Batterries::TouchUp(const Gesture&) {
    Character* mc = MainCharacter();
    // The null test on mc must stay ahead of the read of its held item. InAllowedLevel comes last,
    // so its error is logged only for a drop that is otherwise right.
    if (interacted && canInteract && OverMainCharacter() && Allowed() && mc &&
        mc->currentPickableItem == PickableItems::TASER && InAllowedLevel()) {
        HideBar();
        mc->willReturnHeldItem = false;
        Branch(optionValue, nextScriptable);
        isRight = true;
    }
    Drop();
}

}  // namespace mw
