#pragma once
// The taser: a right drop puts it in the main character's hand instead of
// using it up, marked to come back to the inventory when his hands are
// cleared. Released over another listed target it stays where it is.
#include "items/ItemDraggable.h"

namespace mw {

class Draggable_Taser : public ItemDraggable {
    MW_COMPONENT(Draggable_Taser, ItemDraggable)
public:
    int optionValue = 0;
    const ScriptableLevel* nextScriptable = nullptr;

    void TouchUp(const Gesture& _gesture) override;
};

}  // namespace mw
