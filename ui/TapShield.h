#pragma once
// Marks a HUD element (a comfort button) whose taps must not also move the
// story on: the level's wait for a tap ignores touches and presses inside
// the rectangle of any enabled shield.
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Component.h"

namespace mw {

class TapShield : public Component {
    MW_COMPONENT(TapShield, Component)
public:
    // Whether an active shield's rectangle holds this screen point.
    static bool Covers(Vec2 screen);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace mw
