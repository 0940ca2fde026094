#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/desktop/TextLayout.h"

namespace mw::desktop {
namespace {

// One unit a character (UTF-8 continuation bytes count nothing).
float Width(std::string_view s) {
    float w = 0;
    for (unsigned char c : s) w += (c & 0xC0) == 0x80 ? 0 : 1;
    return w;
}

std::vector<std::string> Lines(const std::string& text, bool wrap, float width) {
    std::vector<std::string> out;
    for (const TextLine& l : BreakLines(text, wrap, width, Width)) {
        out.push_back(text.substr(l.begin, l.end - l.begin));
        EXPECT_EQ(l.width, Width(out.back())) << out.back();
    }
    return out;
}

TEST(TextLayoutTest, BreaksAtSpacesNewlinesAndInsideWordsTooLongForALine) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        bool wrap;
        float width;
        V lines;
    } cases[] = {
        {"Another day, another empty pocket.", true, 14, V{"Another day,", "another empty", "pocket."}},
        {"Another day, another empty pocket.", false, 14, V{"Another day, another empty pocket."}},
        {"exactly fits", true, 12, V{"exactly fits"}},
        {"one\ntwo three", true, 0, V{"one", "two three"}},  // no width: only newlines break
        {"a\n\nb", true, 10, V{"a", "", "b"}},
        {"", true, 10, V{""}},
        {"wait   for it", true, 6, V{"wait", "for it"}},   // spaces at a wrap go
        {"  indented", true, 20, V{"  indented"}},         // leading spaces stay
        {"Snyder!!!!!!", true, 5, V{"Snyde", "r!!!!", "!!"}},
        {"caf\xC3\xA9\xC3\xA9s", true, 4, V{"caf\xC3\xA9", "\xC3\xA9s"}},  // never inside a character
        {"x", true, 0.5f, V{"x"}},                          // at least one character a line
        {"line\r\nend", true, 10, V{"line", "end"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.wrap, c.width), c.lines) << c.text;
}

}  // namespace
}  // namespace mw::desktop
