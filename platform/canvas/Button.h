#pragma once
// A control that runs its click event when pressed and released over it.
//
//   {"type": "Button", "interactable": true,
//    "onClick": [{"target": "", "component": "GameplayWindow", "op": "ToggleHaptics"}]}
//
//   ListenerId id = button->onClick.AddListener([this] { Pick(0); });
//   button->onClick.RemoveListener(id);   // or RemoveAllListeners(): run-time listeners only
#include "platform/canvas/Selectable.h"
#include "platform/canvas/UiEvent.h"

namespace mw {

class Button : public Selectable {
    MW_COMPONENT(Button, Selectable)
public:
    UiEvent onClick;

    // A click: runs onClick when the button is interactable.
    void Press();

    void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace mw
