#pragma once
// Vector shapes as triangles for SDL_RenderGeometry. Everything here is in
// target pixels, y down, after the item's map to the target has been applied,
// so curve detail and the soft edge are measured in real pixels.
#include <SDL_render.h>

#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/Sprite.h"

namespace mw::desktop {

struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    bool empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

SDL_Color ToSdl(Color c);

// The closed outline of a shape, mapped by `toTarget` (sprite units → target
// pixels). Curves get enough corners to look round at their size on screen.
std::vector<Vec2> ShapeOutline(const Shape& shape, const Affine2& toTarget);

// A filled closed path (convex or not, either winding). `smooth` adds a
// one-pixel soft edge centred on the path, the cheap kind of anti-aliasing.
void FillPath(Mesh& mesh, std::vector<Vec2> path, Color color, bool smooth);

// A line of `width` pixels centred on a closed path.
void StrokePath(Mesh& mesh, std::vector<Vec2> path, float width, Color color, bool smooth);

// Fill and outline of one shape, its colours multiplied by `tint`.
void AddShape(Mesh& mesh, const Shape& shape, const Affine2& toTarget, Color tint, bool smooth);

// Signed area of a closed path (positive: counter-clockwise with y up).
float PathArea(const std::vector<Vec2>& path);

}  // namespace mw::desktop
