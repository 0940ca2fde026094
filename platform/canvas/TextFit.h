#pragma once
// The font size at which a text fits a box, estimated without a font: the
// advances of DejaVu Sans (the font every front end draws with) for ASCII,
// a wide letter for any other, and its line height. It errs on the large
// side so the drawn text fits; the words break as the painters break them.
#include <string_view>

#include "platform/engine/Math.h"

namespace mw {

struct TextFit {
    static constexpr float kLineHeight = 1.165f;  // of the font size

    // Width of one line of `text` at font size 1.
    static float Width(std::string_view text);
    // Lines `text` takes at `fontSize` in `width` (wrapping when `wrap`).
    static int Lines(std::string_view text, float fontSize, float width, bool wrap);
    // The largest size from `fontSize` down to `minSize` (in steps of 2 %)
    // whose lines fit `box`; `minSize` when none does.
    static float Size(std::string_view text, float fontSize, float minSize, Vec2 box, bool wrap);
};

}  // namespace mw
