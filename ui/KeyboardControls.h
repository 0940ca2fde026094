#pragma once
// Keyboard play, on desktop and in the browser: Space or Enter presses the
// focused element when there is one, else moves the story on like a tap;
// 1 and 2 choose the shown options; Tab moves the focus through the
// elements the game offers for pressing (the same ones a screen reader gets).
// Runs at the start of each frame, after the pointer, where a tap is handled.
#include "platform/engine/EngineSystem.h"

namespace mw {

class KeyboardControls final : public EngineSystem {
    MW_SYSTEM(KeyboardControls)
public:
    void BeginFrame() override;

    // Space or Enter went down in this frame and no element has the focus.
    static bool AdvancePressed();
    // Presses option button `index` of the HUD when the options are shown;
    // false when there is none to press.
    static bool ChooseOption(int index);
};

}  // namespace mw
