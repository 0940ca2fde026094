#include <gtest/gtest.h>

#include "platform/canvas/Text.h"
#include "platform/engine/Engine.h"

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

}  // namespace
}  // namespace mw::test
