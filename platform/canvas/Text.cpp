/*
 * Counts UTF-8 text in 16-bit units, finds the bytes that a limit on visible units covers, and
 * picks the drawn font size. TextString remembers its length and the last prefix; assignments drop
 * both, while append extends the length if the old end allows it. The fitted size is remembered as
 * well, so even const calls here write to the object.
 */
#include "platform/canvas/Text.h"

#include <cmath>

#include "platform/canvas/TextFit.h"

namespace mw {
namespace {

// Bytes of the UTF-8 sequence starting at `s[i]` and its 16-bit units. A
// broken sequence counts as one byte, one unit, so nothing is lost.
void NextChar(std::string_view s, size_t i, size_t& bytes, int& units) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE2 >> 4 is 0xE, so three bytes. A stray
    // continuation byte counts as one.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    // Setting n to 1 also ends the loop.
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
    bytes = n;
    // Four-byte sequences lie outside the basic plane and take a surrogate pair.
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
        // A pair is never split: with one unit left, a two-unit character is left out.
        if (used + u > units) break;
        used += u;
        i += bytes;
    }
    return i;
}

TextString& TextString::append(std::string_view s) {
    // A character cut short at the old end may be completed by the new bytes;
    // then what was counted before no longer holds.
    bool tailWhole = true;
    // An unfinished sequence has its lead byte within the last three bytes. A complete character
    // ending there can trip this too, which costs only a recount.
    for (size_t i = s_.size() > 3 ? s_.size() - 3 : 0; i < s_.size(); ++i)
        if (static_cast<unsigned char>(s_[i]) >= 0xC0) tailWhole = false;
    const int before = units_;
    s_.append(s);
    if (!tailWhole || before < 0) return Changed();
    // The remembered prefix stays valid, because the bytes before the old end are unchanged.
    units_ = before + Text::Utf16Length(s);
    return *this;
}

int TextString::units() const {
    if (units_ < 0) units_ = Text::Utf16Length(s_);
    return units_;
}

size_t TextString::PrefixBytes(int units) const {
    if (units >= this->units()) return s_.size();
    if (units <= 0) return 0;
    // The walk only goes forward, so asking for less restarts at the beginning.
    if (units < prefixUnits_) prefixUnits_ = 0, prefixBytes_ = 0;
    // From the last answer on: it ends on a character boundary.
    const std::string_view rest = std::string_view(s_).substr(prefixBytes_);
    const size_t more = Text::Utf16PrefixBytes(rest, units - prefixUnits_);
    // Adds the units actually covered, which is one less than asked when a pair did not fit.
    prefixUnits_ += Text::Utf16Length(rest.substr(0, more));
    prefixBytes_ += more;
    return prefixBytes_;
}

int Text::visibleLength() const {
    int all = length();
    return maxVisibleCharacters < 0 || maxVisibleCharacters > all ? all : maxVisibleCharacters;
}

float Text::DrawnFontSize(Vec2 box) const {
    if (!shrinkToFit) return fontSize;
    if (fitFrom_ != fontSize || fitFor_.x != box.x || fitFor_.y != box.y || fitText_ != text.str()) {
        fitFrom_ = fontSize;
        fitFor_ = box;
        fitText_ = text.str();
        // Without a minimum, size 48 may shrink to 24. A box of no width cannot wrap.
        fitSize_ = TextFit::Size(text, fontSize, minFontSize > 0 ? minFontSize : fontSize * 0.5f, box, wordWrap && box.x > 0);
    }
    return fitSize_;
}

MW_DEFINE_COMPONENT(Text) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("wordWrap", &Text::wordWrap);
    t.Field("maxVisibleCharacters", &Text::maxVisibleCharacters);
    t.Field("sortingOrder", &Text::sortingOrder);
    t.Field("shrinkToFit", &Text::shrinkToFit);
    t.Field("minFontSize", &Text::minFontSize);
    t.Field("fitBox", &Text::fitBox);
    t.Property("fontSize", [](const Text& x) { return x.fontSize; }, [](Text& x, float v) { x.fontSize = v; });
    // Rounds to the nearest count: 2.6 shows three units, and -1 still means all.
    t.Property("maxVisibleCharacters", [](const Text& x) { return static_cast<float>(x.maxVisibleCharacters); },
               [](Text& x, float v) { x.maxVisibleCharacters = static_cast<int>(std::lround(v)); });
}

}  // namespace mw
