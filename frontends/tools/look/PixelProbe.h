#pragma once
// Measures texts on rendered pixels: where each text's glyphs land on the
// screen and how they stand out from what is drawn under them. The desktop
// front end's software renderer does it (frontends/desktop/LookPixels); the
// checks themselves need no renderer.
#include <vector>

#include "frontends/tools/look/SceneParts.h"
#include "platform/render/DrawList.h"

namespace mw::look {

struct TextInk {
    bool drawn = false;   // some glyph pixel landed on the screen
    Rect ink;             // screen pixels, y up, around every glyph pixel
    float contrast = 21;  // WCAG contrast of the glyphs with what is under them (1 to 21)
    // How the painter lays it out, in the item's units: its lines, the
    // height of one line and the step to the next, the widest line and the
    // whole block (0: not laid out).
    int lines = 0;
    float lineHeight = 0, lineSkip = 0;
    Vec2 block;
};

class PixelProbe {
public:
    virtual ~PixelProbe() = default;
    // One result per listed text item, in the same order.
    virtual std::vector<TextInk> MeasureTexts(const DrawList& list, const std::vector<ItemRef>& texts) = 0;
};

}  // namespace mw::look
