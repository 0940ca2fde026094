#pragma once
// A picture that renderers and UI images show: an image file of the content
// folder, or vector shapes written in content (so the whole story can be drawn
// without binary art), or both (the image first, the shapes over it).
//
//   {"type": "Sprite", "id": "face/plain", "size": [1, 1.2], "pivot": [0.5, 0],
//    "shapes": [{"kind": "ellipse", "size": [1, 1.2], "fill": [1, 0.8, 0.6], "outline": [0, 0, 0], "outlineWidth": 0.03},
//               {"kind": "circle", "center": [-0.2, 0.15], "radius": 0.06, "fill": [0, 0, 0]},
//               {"kind": "polygon", "points": [[-0.15, -0.3], [0.15, -0.3], [0, -0.35]], "fill": [0.6, 0, 0]}]}
//   {"type": "Sprite", "id": "bg/street", "image": "art/street.png", "size": [10.8, 19.2]}
#include <string>
#include <vector>

#include "platform/engine/Record.h"

namespace mw {

// A path inside the content folder, checked when loaded: relative, with no
// ".." segment, so content can never name a file outside its folder.
struct ContentPath {
    std::string path;  // "" when none; '/' separated

    bool empty() const { return path.empty(); }
    // Empty when the path is acceptable, else the reason.
    static std::string Check(const std::string& path);
};

enum class ShapeKind { Rect, RoundedRect, Circle, Ellipse, Polygon };
MW_ENUM_NAMES(ShapeKind, {"rect", 0}, {"roundedRect", 1}, {"circle", 2}, {"ellipse", 3}, {"polygon", 4})

// One primitive of a vector sprite. Coordinates and lengths are in the
// sprite's units (world units on a sprite renderer), relative to the centre
// of the sprite's box.
struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    Vec2 center;                 // rect, roundedRect, circle, ellipse: middle; polygon: offset of its points
    Vec2 size{1, 1};             // rect, roundedRect, ellipse: full width and height
    float radius = 0.5f;         // circle: radius; roundedRect: corner radius (at most half the shorter side)
    float rotation = 0;          // degrees counter-clockwise about `center`
    std::vector<Vec2> points;    // polygon: at least three, in order
    Color fill = Color::White();
    Color outline = Color::Clear();
    float outlineWidth = 0;      // drawn centred on the edge; 0 = no outline
    bool ownOutline = false;     // wrote "outline" or "outlineWidth"; else it takes its sprite's
};

class Sprite : public Record {
    MW_RECORD(Sprite, Record)
public:
    ContentPath image;        // drawn stretched over the box; decoded by the front end
    Vec2 size{1, 1};          // the box, in world units on a sprite renderer
    Vec2 pivot{0.5f, 0.5f};   // the point of the box at the object's position, 0..1 from the bottom left
    // The outline of every shape that writes none of its own: most of a
    // picture's shapes share one ink line, written once.
    Color outline = Color::Clear();
    float outlineWidth = 0;
    // Mutable only so that Validate can hand shapes the sprite's outline once loaded.
    mutable std::vector<Shape> shapes;

    Status Validate() const override;

    // Where the box centre sits relative to the pivot, in sprite units.
    Vec2 CenterOffset() const { return {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y}; }
};

// Content reads shapes and paths with their own checks.
template <>
struct FieldCodec<ContentPath> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string TypeName() { return "content path"; }
    static Status Read(ContentPath& out, const Value& v, LoadContext& ctx);
};

template <>
struct FieldCodec<Shape> {
    static constexpr FieldKind kind = FieldKind::Struct;
    static std::string TypeName() { return "Shape"; }
    static Status Read(Shape& out, const Value& v, LoadContext& ctx);
};

}  // namespace mw
