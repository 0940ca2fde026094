#include "platform/canvas/TextFit.h"

#include <algorithm>

namespace mw {
namespace {

// DejaVu Sans' advances from ' ' to '~', hundredths of the font size.
constexpr unsigned char kAscii[95] = {
    31, 40, 46, 83, 63, 95, 78, 27, 39, 39, 50, 83, 31, 36, 31, 33, 63, 63, 63, 63, 63, 63, 63, 63,
    63, 63, 33, 33, 83, 83, 83, 53, 100, 68, 68, 69, 77, 63, 57, 77, 75, 29, 29, 65, 55, 86, 74, 78,
    60, 78, 69, 63, 61, 73, 68, 98, 68, 61, 68, 39, 33, 39, 83, 50, 50, 61, 63, 55, 63, 61, 35, 63,
    63, 27, 27, 57, 27, 97, 63, 61, 63, 63, 41, 52, 39, 63, 59, 81, 59, 59, 52, 63, 33, 63, 83};
constexpr float kMargin = 1.04f;  // rounding of the painters' font pixels and kerning

float Advance(unsigned cp) {
    if (cp >= 32 && cp < 127) return kAscii[cp - 32] / 100.0f;
    if (cp == 0xB7) return 0.32f;      // the middle dot
    if (cp >= 0x2E80) return 1.0f;     // CJK and wider scripts
    return 0.7f;                       // accented Latin and the rest: a wide letter
}

unsigned Decode(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (n == 1 || i + n > s.size()) return ++i, c;
    unsigned cp = c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return cp;
}

// Lines of one paragraph, greedy at spaces; a word wider than a line is cut.
int Paragraph(std::string_view text, float fontSize, float width) {
    int lines = 1;
    float used = 0;
    const float space = Advance(' ') * fontSize * kMargin;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        const float word = TextFit::Width(text.substr(i, end - i)) * fontSize;
        const float need = used == 0 ? word : used + space + word;
        if (need <= width || used == 0) {
            used = need;
            while (used > width && width > 0) {  // cut between characters
                ++lines;
                used -= width;
            }
        } else {
            ++lines;
            used = word;
            while (used > width && width > 0) {
                ++lines;
                used -= width;
            }
        }
        i = end;
    }
    return lines;
}

}  // namespace

float TextFit::Width(std::string_view text) {
    float w = 0;
    for (size_t i = 0; i < text.size();) w += Advance(Decode(text, i));
    return w * kMargin;
}

int TextFit::Lines(std::string_view text, float fontSize, float width, bool wrap) {
    int lines = 0;
    size_t begin = 0;
    while (true) {
        const size_t nl = text.find('\n', begin);
        const std::string_view para = text.substr(begin, nl == std::string_view::npos ? std::string_view::npos : nl - begin);
        lines += wrap && width > 0 ? Paragraph(para, fontSize, width) : 1;
        if (nl == std::string_view::npos) return lines;
        begin = nl + 1;
    }
}

float TextFit::Size(std::string_view text, float fontSize, float minSize, Vec2 box, bool wrap) {
    minSize = std::min(minSize, fontSize);
    // The widest piece that cannot break: a word when wrapping, else a line.
    float widest = 0;
    for (size_t begin = 0; begin <= text.size();) {
        size_t end = text.find_first_of(wrap ? " \n" : "\n", begin);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, Width(text.substr(begin, end - begin)));
        begin = end + 1;
    }
    for (float size = fontSize; size > minSize; size -= fontSize * 0.02f) {
        const int lines = Lines(text, size, box.x, wrap);
        const bool wide = box.x > 0 && widest * size > box.x;
        const bool tall = box.y > 0 && lines > 1 && lines * kLineHeight * size > box.y;  // one line is always held
        if (!wide && !tall) return size;
    }
    return minSize;
}

}  // namespace mw
