#pragma once
// Lines up the active children of a UI element from left to right in sibling
// order, each in a cell of the same size: an inventory bar, a row of buttons.
//
//   {"type": "HorizontalLayoutGroup", "cellSize": [160, 160], "spacing": 20, "padding": 20}
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mw {

class HorizontalLayoutGroup : public Component {
    MW_COMPONENT(HorizontalLayoutGroup, Component)
public:
    Vec2 cellSize{160, 160};  // reference pixels
    float spacing = 20;       // between cells
    float padding = 20;       // before the first cell

    // Places the children now; also runs every frame after the game's updates.
    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }
};

}  // namespace mw
