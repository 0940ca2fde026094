// A text that shrinks to fit: the game's estimate, held against DejaVu
// Sans as the painter lays it out, for English, German and the
// pseudo-language.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>
#include <string>

#include "frontends/desktop/Painter.h"
#include "frontends/desktop/TextLayout.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/TextFit.h"
#include "platform/i18n/Strings.h"

namespace mw {
namespace {

struct Font {
    Font() {
        TTF_Init();
        font = TTF_OpenFont(desktop::DefaultFontPath().c_str(), 100);
    }
    ~Font() {
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
    TTF_Font* font = nullptr;
};

TEST(TextFitTest, AShrunkTextFitsItsBoxOnRealGlyphsWithoutBreakingAWord) {
    Font f;
    ASSERT_NE(f.font, nullptr);
    struct Case {
        const char* text;
        float fontSize;
        Vec2 box;
        bool wrap;
    } cases[] = {
        {"Tap the light", 54, {400, 90}, true},                 // a hint's pill
        {"Geldbörse antippen", 54, {420, 90}, true},
        {"Chief Doyle", 42, {316, 72}, true},                    // a name tag
        {"Load a battery", 44, {300, 80}, true},                 // an option's caption
        {"GUT GEMACHT!", 110, {700, 200}, true},                 // the result
        {"PANTOMIME", 30, {190, 0}, false},                      // a poster's name, one line
        {"Tap the bone to break it", 54, {500, 180}, true},      // two lines may be held
    };
    for (const Case& c : cases) {
        for (const std::string& text : {std::string(c.text), Strings::Pseudo(c.text)}) {
            SCOPED_TRACE(text);
            const float size = TextFit::Size(text, c.fontSize, c.fontSize * 0.3f, c.box, c.wrap);
            ASSERT_GT(size, c.fontSize * 0.3f);  // it found a size that fits
            const float unit = size / 100;
            auto measure = [&](std::string_view s) {
                int w = 0, h = 0;
                TTF_SizeUTF8(f.font, std::string(s).c_str(), &w, &h);
                return static_cast<float>(w) * unit;
            };
            const auto lines = desktop::BreakLines(text, c.wrap, c.wrap ? c.box.x : 0, measure);
            for (const auto& l : lines) {
                EXPECT_LE(l.width, c.box.x);
                // A line ends at a space or the end: no word was cut.
                EXPECT_TRUE(l.end == text.size() || text[l.end] == ' ') << text.substr(l.begin, l.end - l.begin);
            }
            if (lines.size() > 1) EXPECT_LE(lines.size() * TTF_FontLineSkip(f.font) * unit, c.box.y + 1);
        }
    }
}

TEST(TextFitTest, OnlyATextThatDoesNotFitShrinks) {
    Text t;
    t.text = "Tap the light";
    t.fontSize = 54;
    EXPECT_EQ(t.DrawnFontSize({100, 90}), 54);  // not asked to fit
    t.shrinkToFit = true;
    EXPECT_EQ(t.DrawnFontSize({420, 90}), 54);
    const float shrunk = t.DrawnFontSize({300, 90});
    EXPECT_LT(shrunk, 54);
    EXPECT_GE(shrunk, 27);
    t.minFontSize = 40;
    EXPECT_EQ(t.DrawnFontSize({50, 90}), 40);  // never below its least size
    t.text = "Tap";                             // a new text is weighed again
    EXPECT_EQ(t.DrawnFontSize({300, 90}), 54);
}

}  // namespace
}  // namespace mw
