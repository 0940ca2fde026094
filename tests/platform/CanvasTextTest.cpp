#include <gtest/gtest.h>

#include "platform/canvas/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace mw::test {
namespace {

struct VisibleCase {
    const char* text;
    int maxVisible;
    int length;           // 16-bit units in all
    const char* visible;  // what shows
};

// Lengths count 16-bit units, as code that types a line out counts them; a
// character is never cut in half.
TEST(CanvasTextTest, VisibleCharactersCountSixteenBitUnits) {
    const VisibleCase cases[] = {
        {"Hello", -1, 5, "Hello"},
        {"Hello", 3, 5, "Hel"},
        {"Hello", 0, 5, ""},
        {"Hello", 99, 5, "Hello"},
        {"h\xC3\xA9llo", 2, 5, "h\xC3\xA9"},                 // é: two bytes, one unit
        {"a\xF0\x9F\x98\x80" "b", 2, 4, "a"},                // an emoji is two units: not half of it
        {"a\xF0\x9F\x98\x80" "b", 3, 4, "a\xF0\x9F\x98\x80"},
        {"a\xFF" "b", 2, 3, "a\xFF"},                          // a broken byte is kept, as one unit
        {"", 5, 0, ""},
    };
    Engine engine;
    auto* t = engine.scene().CreateObject("Line")->AddComponent<Text>();
    for (const VisibleCase& c : cases) {
        t->text = c.text;
        t->maxVisibleCharacters = c.maxVisible;
        EXPECT_EQ(t->length(), c.length) << c.text;
        EXPECT_EQ(t->VisibleText(), c.visible) << c.text << " / " << c.maxVisible;
    }
}

// Lengths are kept between frames rather than counted again; whatever the
// writes (assigning, appending a character in pieces, clearing, a count going
// down), they answer as counting the plain string would.
TEST(CanvasTextTest, KeptLengthsFollowEveryWrite) {
    const std::string pieces[] = {"a", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xF0\x9F", "\x98\x80", "\xE2", "\x82\xAC", "\xFF", " ", "\n"};
    Engine engine;
    auto* t = engine.scene().CreateObject("Line")->AddComponent<Text>();
    std::string plain;
    Rng rng(7);
    for (int step = 0; step < 4000; ++step) {
        const std::string& piece = pieces[rng.Range(0, 10)];
        switch (rng.Range(0, 6)) {
            case 0: t->text = piece, plain = piece; break;
            case 1: t->text.clear(), plain.clear(); break;
            case 2: t->text.assign(2, 'x'), plain.assign(2, 'x'); break;
            default: t->text += piece, plain += piece; break;
        }
        const int all = Text::Utf16Length(plain);
        ASSERT_EQ(t->length(), all) << step;
        // Up a step or two at a time, as typing goes, and now and then down.
        for (int shown = rng.Range(0, 2) ? 0 : all / 2; shown <= all + 1; shown += rng.Range(1, 3)) {
            t->maxVisibleCharacters = shown;
            ASSERT_EQ(t->VisibleText(), plain.substr(0, Text::Utf16PrefixBytes(plain, std::min(shown, all)))) << step;
        }
    }
}

}  // namespace
}  // namespace mw::test
