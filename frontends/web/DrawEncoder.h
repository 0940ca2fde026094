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
//
// Beside the numbers, a table of the drawn items (each starts with its
// matrix op), three 32-bit words each: where it starts in the numbers, a
// hash of everything it draws (strings by their bytes, not their offsets)
// and a hash of the same but its matrix (the same picture, placed anywhere).
// The page repaints only what changed, keeps the paths of shapes it has seen
// and tells a picture that only moved; the frame's hash says whether
// anything changed at all.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace mw::web {

class DrawEncoder {
public:
    void Encode(const DrawList& list);
    const std::vector<float>& numbers() const { return numbers_; }
    const std::string& bytes() const { return bytes_; }
    const std::vector<uint32_t>& items() const { return items_; }
    uint32_t hash() const { return hash_; }

    // The encoder of the frame last encoded (one game per page), for the page's exports.
    static const DrawEncoder* Last() { return last_; }
    DrawEncoder() = default;
    DrawEncoder(const DrawEncoder&) = delete;
    DrawEncoder& operator=(const DrawEncoder&) = delete;
    ~DrawEncoder() {
        if (last_ == this) last_ = nullptr;
    }

private:
    void Item(const DrawItem& item);
    void ItemOps(const DrawItem& item);
    void String(const std::string& s);
    void Push(Color c) { numbers_.insert(numbers_.end(), {c.r, c.g, c.b, c.a}); }

    std::vector<float> numbers_;
    std::string bytes_;
    std::vector<uint32_t> items_;
    std::vector<size_t> offsets_;  // this item's string offsets, left out of its hash
    uint32_t bodyHash_ = 0, hash_ = 0;
    static inline const DrawEncoder* last_ = nullptr;
};

}  // namespace mw::web
