#include "items/Draggable_Taser.h"

#include "characters/Character.h"
#include "story/StoryRecords.h"

namespace mw {

MW_DEFINE_COMPONENT(Draggable_Taser) {
    t.Field("optionValue", &Draggable_Taser::optionValue);
    t.Field("nextScriptable", &Draggable_Taser::nextScriptable);
}

void Draggable_Taser::TouchUp(const Gesture&) {
    Unsubscribe();
    if (!(interacted && canInteract)) {
        RestoreSlot();
        return;
    }
    // Over another target it rests where it was let go, until the slot is pressed again.
    if (!OverMainCharacter()) {
        KeepWhereLetGo();
        return;
    }
    if (!Allowed()) {
        Drop();
        return;
    }
    if (Character* mc = MainCharacter()) {
        mc->PickItem(PickableItems::TASER);
        mc->willReturnHeldItem = true;
        mc->returnedItem = Item();
    }
    PlayDropRight();
    HideBar();
    Branch(optionValue, nextScriptable);
    RemoveItem();
    DestroySlot();
}

}  // namespace mw
