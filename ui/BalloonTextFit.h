#pragma once
// Larger balloon text that still fits: the font grows by the size's factor
// and, when the line would no longer fit, the balloon grows upwards (its
// bottom and spike stay by the speaker) while the text wraps within the
// balloon's width. At the normal size nothing is touched until a larger
// size was once used; going back restores the template's values exactly.
#include <string_view>

#include "ui/ComfortSettings.h"

namespace mw {

class DialogueBoxUI;
class RectTransform;

class BalloonTextFit {
public:
    void Apply(DialogueBoxUI& balloon, TextSize size);

    // Lines a text needs at a font size in a width, wrapping at spaces, with
    // a wide average glyph so the estimate errs on the large side.
    static int EstimateLines(std::string_view text, float fontSize, float width);
    static float LineHeight(float fontSize) { return fontSize * 1.2f; }
    // The tallest a balloon may grow to, in reference pixels.
    static constexpr float kMaxHeight = 1100;

private:
    bool captured_ = false;
    float baseFontSize_ = 0;
    float baseHeight_ = 0;
    float basePositionY_ = 0;
};

}  // namespace mw
