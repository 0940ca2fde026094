#pragma once
// Breaking a text into lines. Kept apart from the font so the rules can be
// checked with any measure.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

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

}  // namespace mw::desktop
