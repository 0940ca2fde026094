#pragma once
// An item whose right drop on the main character branches the story; with
// `willReturnItem` the item goes back to its slot instead of being used up.
#include "items/ItemDraggable.h"

namespace mw {

class Draggable_Option : public ItemDraggable {
    MW_COMPONENT(Draggable_Option, ItemDraggable)
public:
    int optionValue = 0;
    bool willReturnItem = false;
    const ScriptableLevel* nextScriptable = nullptr;

    void TouchUp(const Gesture& _gesture) override;
};

}  // namespace mw
