#pragma once
// The wallet: dropped on the main character when allowed, it releases the
// waiting level and is used up. Dropped on nothing it nudges the player with
// the wallet reminder; over another listed target it stays where it is.
#include "items/ItemDraggable.h"

namespace mw {

class Draggable_Wallet : public ItemDraggable {
    MW_COMPONENT(Draggable_Wallet, ItemDraggable)
public:
    // Also hides the level's first tutorial hint while the wallet moves.
    void TouchDown(const Gesture& _gesture) override;
    void TouchUp(const Gesture& _gesture) override;
};

}  // namespace mw
