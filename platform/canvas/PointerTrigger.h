#pragma once
// Runs content calls on presses over its UI element, for elements that are not
// buttons (an inventory slot that starts a drag when pressed).
//
//   {"type": "PointerTrigger", "onPointerDown": [{"target": "", "component": "ItemUI", "op": "ShowDraggable"}]}
#include "platform/canvas/UiEvent.h"
#include "platform/engine/Component.h"

namespace mw {

class PointerTrigger : public Component {
    MW_COMPONENT(PointerTrigger, Component)
public:
    UiEvent onPointerDown;
    UiEvent onPointerUp;
    UiEvent onPointerClick;

    void OnPointerDown(const PointerEventData&) override { Run(onPointerDown); }
    void OnPointerUp(const PointerEventData&) override { Run(onPointerUp); }
    void OnPointerClick(const PointerEventData&) override { Run(onPointerClick); }

private:
    void Run(UiEvent& e) {
        if (isActiveAndEnabled()) e.Invoke();
    }
};

}  // namespace mw
