/*
 * Splits a text into lines given as byte ranges, so no characters are copied. BreakLines cuts at
 * newlines and hands each paragraph to Paragraph, which wraps it greedily using the caller's
 * measure.
 */
#include "frontends/desktop/TextLayout.h"

namespace mw::desktop {
namespace {

// Steps over one UTF-8 character: continuation bytes look like 10xxxxxx, so a two-byte letter
// moves `i` by 2. `i` must be inside the text.
size_t NextChar(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Wraps one paragraph (no '\n') into `out`.
void Paragraph(std::string_view text, size_t begin, size_t end, bool wrap, float maxWidth, const MeasureText& measure,
               std::vector<TextLine>& out) {
    auto width = [&](size_t b, size_t e) { return measure(text.substr(b, e - b)); };
    if (!wrap || maxWidth <= 0) {
        out.push_back({begin, end, width(begin, end)});
        return;
    }
    size_t start = begin;
    while (true) {
        // Greedy: take words while the line still fits.
        size_t lineEnd = start, i = start;
        bool any = false;
        while (i < end) {
            // The spaces before a word are measured with it. At one unit a character and a width
            // of 5, "aaa bbb" measures 7, so the first line is bytes 0 to 3 and the next starts at
            // 4.
            size_t wordEnd = i;
            while (wordEnd < end && text[wordEnd] == ' ') ++wordEnd;
            while (wordEnd < end && text[wordEnd] != ' ') ++wordEnd;
            if (any && width(start, wordEnd) > maxWidth) break;
            if (!any && width(start, wordEnd) > maxWidth) {
                // One word too long for a line: as many characters as fit, at least one.
                size_t cut = NextChar(text, start);
                while (cut < wordEnd) {
                    size_t next = NextChar(text, cut);
                    if (width(start, next) > maxWidth) break;
                    cut = next;
                }
                lineEnd = cut;
                any = true;
                break;
            }
            lineEnd = i = wordEnd;
            any = true;
        }
        size_t trimmed = lineEnd;
        while (trimmed > start && text[trimmed - 1] == ' ') --trimmed;
        out.push_back({start, trimmed, width(start, trimmed)});
        start = lineEnd;
        while (start < end && text[start] == ' ') ++start;
        if (start >= end) return;
    }
}

}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, bool wrap, float maxWidth, const MeasureText& measure) {
    std::vector<TextLine> out;
    size_t begin = 0;
    while (true) {
        size_t nl = text.find('\n', begin);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        size_t e = end;
        // Text with "\r\n" endings would otherwise keep the '\r' in its line.
        if (e > begin && text[e - 1] == '\r') --e;
        Paragraph(text, begin, e, wrap, maxWidth, measure, out);
        if (nl == std::string_view::npos) break;
        begin = nl + 1;
    }
    return out;
}

}  // namespace mw::desktop
