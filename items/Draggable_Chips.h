#pragma once
// The chips: dropped on the main character when allowed, they release the
// waiting level and make every pickup tappable. Dropped on nothing, they
// nudge the player again with the chips reminder.
#include "items/ItemDraggable.h"

namespace mw {

class Draggable_Chips : public ItemDraggable {
    MW_COMPONENT(Draggable_Chips, ItemDraggable)
public:
    void TouchDown(const Gesture& _gesture) override;
    void TouchUp(const Gesture& _gesture) override;
};

}  // namespace mw
