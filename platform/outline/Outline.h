#pragma once
// Draws an outline around its scene object's sprites while it is active and
// enabled; game code switches it on and off to highlight drop targets. The
// draw list reads IsDrawn(), color and width.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mw {

class Outline : public Component {
    MW_COMPONENT(Outline, Component)
public:
    Color color = Color::White();
    float width = 2;  // screen pixels; the draw list treats 0 or less as none

    bool IsDrawn() const { return isActiveAndEnabled(); }
};

}  // namespace mw
