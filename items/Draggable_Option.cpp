#include "items/Draggable_Option.h"

#include "story/StoryRecords.h"

namespace mw {

MW_DEFINE_COMPONENT(Draggable_Option) {
    t.Field("optionValue", &Draggable_Option::optionValue);
    t.Field("willReturnItem", &Draggable_Option::willReturnItem);
    t.Field("nextScriptable", &Draggable_Option::nextScriptable);
}

void Draggable_Option::TouchUp(const Gesture&) {
    if (interacted && canInteract && OverMainCharacter() && Allowed()) {
        HideBar();
        Branch(optionValue, nextScriptable);
        isRight = true;
        // Without a hit the drop below puts the item back in its slot.
        if (willReturnItem) {
            interacted = false;
            PlayDropRight();
        }
    }
    Drop();
}

}  // namespace mw
