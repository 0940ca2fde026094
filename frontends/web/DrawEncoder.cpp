/*
 * Flattens a frame's draw list into a float array and a byte buffer, hashing it on the way so that
 * changes can be told apart. Encode writes the header and calls Item for each item in layer order;
 * ItemOps appends the ops and String the text bytes. Item then hashes the numbers just added, adds
 * a row to the item table and folds its hash into the frame's. Each Encode reuses the buffers, so
 * pointers taken from them must not be kept past the next call.
 */
#include "frontends/web/DrawEncoder.h"

#include <algorithm>
#include <cstring>  // Required for: memcpy (a float's bits)

namespace mw::web {
namespace {

enum Op { kEnd = 0, kMatrix = 1, kRect = 2, kShape = 3, kImage = 4, kText = 5 };

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The "greyscale" material, as the desktop draws it.
Color Grey(Color c, float amount) {
    // The three weights add up to 1, so a grey colour keeps its brightness. Pure red at amount 0.5
    // has l = 0.299 and becomes (0.6495, 0.1495, 0.1495).
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {Lerp(c.r, l, amount), Lerp(c.g, l, amount), Lerp(c.b, l, amount), c.a};
}

// A quick mix, not a cryptographic hash: a missed change lasts until the next one.
uint32_t Mix(uint32_t h, uint32_t word) {
    h ^= word;
    h *= 0x9e3779b1u;
    return h ^ (h >> 15);
}

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint32_t MixFloats(uint32_t h, const float* begin, const float* end) {
    for (const float* p = begin; p != end; ++p) h = Mix(h, Bits(*p));
    return h;
}

float GreyAmount(const DrawItem& item) {
    if (item.shader != "greyscale") return 0;
    const float* g = item.materialFloats.Find("_Greyscale");
    return g ? Clamp01(*g) : 0;
}

}  // namespace

void DrawEncoder::Encode(const DrawList& list) {
    numbers_.clear();
    bytes_.clear();
    items_.clear();
    numbers_.insert(numbers_.end(), {1.0f, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight)});
    Push(list.clearColor);
    hash_ = MixFloats(0x811c9dc5u, numbers_.data(), numbers_.data() + numbers_.size());
    for (const DrawLayer& layer : list.layers)
        for (const DrawItem& item : layer.items) Item(item);
    numbers_.push_back(kEnd);
    hash_ = Mix(hash_, static_cast<uint32_t>(items_.size()));
    last_ = this;
}

void DrawEncoder::String(const std::string& s) {
    // Remembers the index of the offset number, so Item can leave it out of the hash; the length
    // stays in.
    offsets_.push_back(numbers_.size());
    numbers_.push_back(static_cast<float>(bytes_.size()));
    numbers_.push_back(static_cast<float>(s.size()));
    for (unsigned char c : s) bodyHash_ = Mix(bodyHash_, c);
    bytes_ += s;
}

void DrawEncoder::Item(const DrawItem& item) {
    if (item.color.a <= 0) return;  // faded out: nothing shows
    const size_t start = numbers_.size();
    // Each item starts from the same seed, so equal pictures get equal body hashes wherever they
    // stand in the list.
    bodyHash_ = 0x811c9dc5u;
    offsets_.clear();
    ItemOps(item);
    // The hash sees each string's bytes (in String), not where earlier strings put it.
    constexpr size_t kMatrixNumbers = 7;
    // The seven skipped numbers are the matrix op's code and its six values. The first drawn item
    // starts at 7, after the header, so its body starts at 14; for an image op there, index 15
    // holds the string offset and is hashed as 0.
    for (size_t i = start + kMatrixNumbers; i < numbers_.size(); ++i) {
        const bool offset = std::find(offsets_.begin(), offsets_.end(), i) != offsets_.end();
        bodyHash_ = Mix(bodyHash_, offset ? 0u : Bits(numbers_[i]));
    }
    // Taken only now, because ItemOps may have made `numbers_` reallocate.
    const float* matrix = numbers_.data() + start;
    const uint32_t itemHash = MixFloats(bodyHash_, matrix, matrix + kMatrixNumbers);
    items_.insert(items_.end(), {static_cast<uint32_t>(start), itemHash, bodyHash_});
    hash_ = Mix(hash_, itemHash);
}

void DrawEncoder::ItemOps(const DrawItem& item) {
    const Affine2& m = item.transform;
    numbers_.insert(numbers_.end(), {static_cast<float>(kMatrix), m.a, m.b, m.c, m.d, m.tx, m.ty});
    const float hw = item.size.x * 0.5f, hh = item.size.y * 0.5f;
    switch (item.kind) {
        case DrawKind::Rect:
            numbers_.insert(numbers_.end(), {static_cast<float>(kRect), hw, hh});
            Push(item.color);
            break;
        case DrawKind::Sprite: {
            if (!item.sprite) break;
            if (!item.sprite->image.empty() && item.size.x != 0 && item.size.y != 0) {
                numbers_.push_back(kImage);
                String(item.sprite->image.path);
                numbers_.insert(numbers_.end(), {hw, hh});
                Push(item.color);
            }
            const float grey = GreyAmount(item);
            for (const Shape& s : item.sprite->shapes) {
                // Greyscale comes before the tint, so the tint keeps its hue: red at full grey
                // under a blue tint gives (0, 0, 0.299).
                Color fill = Mul(grey > 0 ? Grey(s.fill, grey) : s.fill, item.color);
                Color outline = Mul(grey > 0 ? Grey(s.outline, grey) : s.outline, item.color);
                if (fill.a <= 0 && (outline.a <= 0 || s.outlineWidth <= 0)) continue;
                numbers_.insert(numbers_.end(), {static_cast<float>(kShape), static_cast<float>(s.kind), s.center.x,
                                                 s.center.y, s.rotation, s.size.x, s.size.y, s.radius});
                Push(fill);
                Push(outline);
                numbers_.push_back(s.outlineWidth);
                // The count tells the reader how many x, y pairs follow: a triangle gives 3 and
                // then six numbers.
                numbers_.push_back(static_cast<float>(s.points.size()));
                for (Vec2 p : s.points) numbers_.insert(numbers_.end(), {p.x, p.y});
            }
            break;
        }
        case DrawKind::Text:
            // Text with nothing to show adds no text op, but the item keeps its matrix op and
            // table row.
            if (item.visibleLength <= 0 || item.text.empty()) break;
            numbers_.push_back(kText);
            String(item.text);
            numbers_.insert(numbers_.end(), {item.size.x, item.size.y, item.fontSize,
                                             static_cast<float>(item.alignment), item.wordWrap ? 1.0f : 0.0f,
                                             static_cast<float>(item.visibleLength)});
            Push(item.color);
            break;
    }
}

}  // namespace mw::web
