#pragma once
// Base of the UI controls that react to presses (buttons, sliders): whether
// they react, and a tint on their picture while pressed or switched off.
#include "platform/canvas/Graphic.h"
#include "platform/engine/Component.h"

namespace mw {

class Selectable : public Component {
    MW_COMPONENT(Selectable, Component)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted; none: the image or text on this object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, active and enabled, and allowed by every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

protected:
    Selectable() = default;
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }
    void ApplyTint();

private:
    bool pressed_ = false;
};

}  // namespace mw
