/*
 * Combines the press state with interactability into a tint on the target graphic. LateUpdate
 * applies the tint again, so a change to the switch or to a canvas group above shows without any
 * call.
 */
#include "platform/canvas/Selectable.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/engine/GameObject.h"

namespace mw {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::StateOf(gameObject()).interactable;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A press begun while not interactable is not remembered, even if the control becomes
    // interactable during the hold.
    pressed_ = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // Resets to white instead of disabledColor, so a disabled component leaves no tint behind.
    if (Graphic* g = targetGraphic ? targetGraphic.get() : gameObject().GetComponent<Graphic>()) g->tint = Color::White();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic ? targetGraphic.get() : gameObject().GetComponent<Graphic>();
    if (!g) return;
    // Being switched off wins over being pressed.
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

MW_DEFINE_COMPONENT(Selectable) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Property("interactable", [](const Selectable& s) { return s.interactable ? 1.0f : 0.0f; },
               [](Selectable& s, float v) { s.interactable = v >= 0.5f; });
}

}  // namespace mw
