#pragma once
// A frame's draw list as flat numbers for the JavaScript host, which draws
// them with the canvas 2D API (host/painter.js reads this same layout).
//
// Floats, each op a code followed by its numbers; strings (UTF-8) live in a
// byte buffer and are named by offset and length:
//   header  1 screenWidth screenHeight clearR clearG clearB clearA
//   1 matrix   a b c d tx ty               item coordinates → screen pixels (y up)
//   2 rect     halfW halfH r g b a
//   3 shape    kind cx cy rotation w h radius fill(r g b a) outline(r g b a) outlineWidth n x1 y1 ... xn yn
//   4 image    offset length halfW halfH r g b a
//   5 text     offset length boxW boxH fontSize alignment wrap visibleUnits r g b a
//   0 end
// Colours are final: tints, fades and the greyscale material are applied.
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace mw::web {

class DrawEncoder {
public:
    void Encode(const DrawList& list);
    const std::vector<float>& numbers() const { return numbers_; }
    const std::string& bytes() const { return bytes_; }

private:
    void Item(const DrawItem& item);
    void String(const std::string& s);
    void Push(Color c) { numbers_.insert(numbers_.end(), {c.r, c.g, c.b, c.a}); }

    std::vector<float> numbers_;
    std::string bytes_;
};

}  // namespace mw::web
