#pragma once
// Keeps a UI element clear of a notch, rounded corners and a home bar: its
// RectTransform is laid out against the part of its parent's rectangle that
// lies inside the screen's safe area (Screen::safeInsets) instead of the
// whole parent. Its own anchors, pivot, position and size keep their meaning,
// so a badge 40 px below the top edge sits 40 px below the notch, and a
// stretched container fills the safe area. Covers that should reach every
// edge (dim layers, fades) simply do not carry one.
//
//   {"type": "SafeArea"}
//
// The offset is applied when enabled and after every frame's updates (before
// drawing); a position or size set meanwhile by code or an animation is kept
// as the element's own. Disabling it puts the element back as authored.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mw {

class SafeArea : public Component {
    MW_COMPONENT(SafeArea, Component)
public:
    // Lays the element out for the current screen and insets now.
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void OnDisable() override;

private:
    // What Apply added to the RectTransform's anchoredPosition and sizeDelta.
    Vec2 positionOffset_;
    Vec2 sizeOffset_;
};

}  // namespace mw
