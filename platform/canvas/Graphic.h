#pragma once
// Base of what a canvas draws (images and texts): a colour and whether the
// element takes pointer presses.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mw {

class Canvas;
class RectTransform;

class Graphic : public Component {
    MW_COMPONENT(Graphic, Component)
public:
    Color color = Color::White();
    bool raycastTarget = true;  // takes presses, and so shields what lies under it
    // Set by a button to show it pressed or disabled; multiplies `color`.
    // Not content: `color` stays the writer's and the animations'.
    Color tint = Color::White();

    // The canvas this element belongs to: the nearest one at or above it.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;

protected:
    Graphic() = default;
};

}  // namespace mw
