#pragma once
// A line or block of text. On a canvas it is laid out in its rectangle; on
// an object outside any canvas it is a world text, laid out around the
// object's position by its alignment and sorted with the sprites.
//
//   {"type": "Text", "text": "LVL 3", "color": [0, 0, 0, 1], "fontSize": 48,
//    "alignment": "center", "maxVisibleCharacters": -1}
//
// Lengths and visible characters count 16-bit text units (a character
// outside the basic plane counts two), so code that types a line out step
// by step up to its length shows every character.
#include <string>
#include <string_view>

#include "platform/canvas/Graphic.h"

namespace mw {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
MW_ENUM_NAMES(TextAlignment, {"topLeft", 0}, {"top", 1}, {"topRight", 2}, {"left", 3}, {"center", 4},
              {"right", 5}, {"bottomLeft", 6}, {"bottom", 7}, {"bottomRight", 8})

class Text : public Graphic {
    MW_COMPONENT(Text, Graphic)
public:
    Text() { raycastTarget = false; }  // captions should not steal presses from their buttons

    std::string text;  // UTF-8
    // Canvas: reference pixels. World text: tenths of a world unit (10 = a
    // line one unit tall), as text packages commonly scale world text.
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = true;           // wrap at the rectangle's width (canvas texts)
    int maxVisibleCharacters = -1;  // negative: all
    int sortingOrder = 0;           // world texts only, as a sprite renderer's

    // Length of `text` in 16-bit units.
    int length() const { return Utf16Length(text); }
    // How many units show: the whole length, or fewer when limited.
    int visibleLength() const;
    // The visible beginning of `text`, whole characters only.
    std::string_view VisibleText() const { return std::string_view(text).substr(0, Utf16PrefixBytes(text, visibleLength())); }

    static int Utf16Length(std::string_view utf8);
    // Bytes of the longest beginning of `utf8` that fits in `units`.
    static size_t Utf16PrefixBytes(std::string_view utf8, int units);
};

}  // namespace mw
