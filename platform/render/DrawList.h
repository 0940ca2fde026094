#pragma once
// What a front end draws in one frame, as plain data, in drawing order: the
// world layer first, then each canvas. Collected in the draw phase by the
// RenderSystem.
//
// Coordinates: screen pixels of Screen::width() × Screen::height(), x to the
// right and y UP from the bottom-left corner (flip y for a top-left window
// API). A front end sets the screen to its window's size; one that draws into
// a target of another size scales every position by target / screen.
//
// Each item has its own coordinates: a box of `size` centred on the origin,
// which `transform` maps to the screen (with any scale, rotation and mirror).
//   Sprite items: the sprite's units (its shapes' coordinates; an image file
//     is stretched over the box).
//   Rect items: a plain filled rectangle of `color`.
//   Text items: lay the text out in the box (size 0: around the origin, by
//     the alignment) with `fontSize` in these same units.
#include <string>
#include <vector>

#include "platform/canvas/Text.h"
#include "platform/engine/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace mw {

enum class DrawKind { Sprite, Rect, Text };

struct DrawItem {
    DrawKind kind = DrawKind::Rect;
    std::string path;  // the object's path in the scene, for looking
    Affine2 transform; // item coordinates → screen pixels
    Vec2 size;         // the box, centred on the origin
    Color color;       // final colour: every tint and fade applied; shapes and images multiply by it
    const Sprite* sprite = nullptr;  // Sprite items
    int sortingOrder = 0;            // world items

    // Text items: the whole text (lay it all out, so a line typing itself out
    // does not re-wrap) of which the first visibleBytes show.
    std::string text;
    size_t visibleBytes = 0;
    int visibleLength = 0;  // 16-bit units shown
    int length = 0;         // 16-bit units in all
    float fontSize = 0;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = false;

    // Sprite renderers with a material: its shader and every value in effect.
    std::string shader;
    FloatProperties materialFloats;

    // Back to a new item's values, keeping the strings' storage (the draw
    // list writes over last frame's items). A new field is reset here too.
    void Reset() {
        kind = DrawKind::Rect;
        path.clear();
        transform = {};
        size = {};
        color = {};
        sprite = nullptr;
        sortingOrder = 0;
        text.clear();
        visibleBytes = 0;
        visibleLength = 0;
        length = 0;
        fontSize = 0;
        alignment = TextAlignment::TopLeft;
        wordWrap = false;
        shader.clear();
        materialFloats.values.clear();
    }
};

struct DrawLayer {
    bool world = false;
    std::string name;    // "world", or the canvas object's path
    std::string camera;  // path of the camera drawn through; "" for an overlay canvas
    int sortingOrder = 0;
    std::vector<DrawItem> items;
};

class DrawList {
public:
    int screenWidth = 0;
    int screenHeight = 0;
    Color clearColor = Color::Black();  // the main camera's background
    std::vector<DrawLayer> layers;

    void Clear();
    size_t ItemCount() const;
    // One line per layer and item, numbers with two decimals: stable, for
    // tests and for looking.
    std::string ToText() const;
};

}  // namespace mw
