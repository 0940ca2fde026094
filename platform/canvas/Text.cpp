#include "platform/canvas/Text.h"

#include <cmath>

namespace mw {
namespace {

// Bytes of the UTF-8 sequence starting at `s[i]` and its 16-bit units. A
// broken sequence counts as one byte, one unit, so nothing is lost.
void NextChar(std::string_view s, size_t i, size_t& bytes, int& units) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
    bytes = n;
    units = n == 4 ? 2 : 1;
}

}  // namespace

int Text::Utf16Length(std::string_view utf8) {
    int total = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t bytes;
        int units;
        NextChar(utf8, i, bytes, units);
        i += bytes;
        total += units;
    }
    return total;
}

size_t Text::Utf16PrefixBytes(std::string_view utf8, int units) {
    size_t i = 0;
    int used = 0;
    while (i < utf8.size()) {
        size_t bytes;
        int u;
        NextChar(utf8, i, bytes, u);
        if (used + u > units) break;
        used += u;
        i += bytes;
    }
    return i;
}

int Text::visibleLength() const {
    int all = length();
    return maxVisibleCharacters < 0 || maxVisibleCharacters > all ? all : maxVisibleCharacters;
}

MW_DEFINE_COMPONENT(Text) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("wordWrap", &Text::wordWrap);
    t.Field("maxVisibleCharacters", &Text::maxVisibleCharacters);
    t.Field("sortingOrder", &Text::sortingOrder);
    t.Property("fontSize", [](const Text& x) { return x.fontSize; }, [](Text& x, float v) { x.fontSize = v; });
    t.Property("maxVisibleCharacters", [](const Text& x) { return static_cast<float>(x.maxVisibleCharacters); },
               [](Text& x, float v) { x.maxVisibleCharacters = static_cast<int>(std::lround(v)); });
}

}  // namespace mw
