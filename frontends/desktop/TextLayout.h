#pragma once
// Breaking a text into lines. Kept apart from the font so the rules can be
// checked with any measure.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/canvas/Text.h"

namespace mw::desktop {

struct TextLine {
    size_t begin = 0, end = 0;  // bytes of the text, spaces at a wrap left out
    float width = 0;
};

using MeasureText = std::function<float(std::string_view)>;

// Lines end at '\n' and, when `wrap` and `maxWidth` > 0, before the word that
// would pass `maxWidth`; a word wider than a whole line is cut between
// characters. Always at least one line (an empty text is one empty line).
std::vector<TextLine> BreakLines(std::string_view text, bool wrap, float maxWidth, const MeasureText& measure);

// Where an alignment puts its lines: 0 top (left), 1 middle, 2 bottom (right).
inline int AlignmentRow(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft: case TextAlignment::Top: case TextAlignment::TopRight: return 0;
        case TextAlignment::Left: case TextAlignment::Center: case TextAlignment::Right: return 1;
        default: return 2;
    }
}
inline int AlignmentColumn(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft: case TextAlignment::Left: case TextAlignment::BottomLeft: return 0;
        case TextAlignment::Top: case TextAlignment::Center: case TextAlignment::Bottom: return 1;
        default: return 2;
    }
}

}  // namespace mw::desktop
