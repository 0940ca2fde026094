#pragma once
// Hangs the comfort overlays (the history of lines, the settings panel)
// under its object when the game starts, so the HUD needs one object to
// carry them, whatever the story's own HUD looks like. It also gives the
// sound backend the saved volumes as the game starts.
//
//   {"name": "Comforts", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
//    "sizeDelta": [0, 0]}, {"type": "Canvas", "sortingOrder": 40},
//    {"type": "ComfortsHud", "historyTemplate": "comforts/history", "settingsTemplate": "comforts/settings"}]}
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace mw {

class ComfortsHud : public Component {
    MW_COMPONENT(ComfortsHud, Component)
public:
    const Template* historyTemplate = nullptr;
    const Template* settingsTemplate = nullptr;

protected:
    void Start() override;
};

}  // namespace mw
