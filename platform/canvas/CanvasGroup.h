#pragma once
// Fades and switches a whole panel of UI at once: its alpha multiplies every
// image and text below it, and it can stop the panel taking presses or
// reacting to them (a hidden window should not catch taps).
//
//   {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": false, "interactable": false}
#include "platform/engine/Component.h"

namespace mw {

class CanvasGroup : public Component {
    MW_COMPONENT(CanvasGroup, Component)
public:
    float alpha = 1;            // 0..1
    bool interactable = true;   // buttons and sliders below react
    bool blocksRaycasts = true; // images and texts below take presses

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // Every enabled group at or above the object, combined.
    static State StateOf(const GameObject& object);
};

}  // namespace mw
