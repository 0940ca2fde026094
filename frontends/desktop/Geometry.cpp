/*
 * Turns vector shapes into coloured triangles for SDL, appended to a mesh that may already hold
 * others. A shape becomes an outline in target pixels, which is then filled, stroked or both. Both
 * paths first clean the outline and turn it to positive area, because the corner offsets and the
 * triangulation rely on that direction. Soft edges are made from geometry: rings of vertices about
 * a pixel apart fade from the solid colour to zero alpha.
 */
#include "frontends/desktop/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mw::desktop {
namespace {

constexpr float kPi = 3.14159265358979f;

// Positive when b lies at a positive angle from a, the sign that the area, corner and triangle
// tests here build on.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Normalized(Vec2 v) {
    float l = v.Length();
    // A zero vector stays zero instead of being divided by its length.
    return l > 0 ? v * (1.0f / l) : Vec2{};
}
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The larger of the two axis stretches: how many pixels a unit can become.
float MaxScale(const Affine2& m) {
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

int SegmentsFor(float radiusPixels) {
    // Aims at about three pixels of arc per segment: a radius of 50 gives 314.2 / 3, rounded up to
    // 105. The clamp keeps small circles round (radius 5 gives 11, raised to 12) and large ones
    // affordable.
    int n = static_cast<int>(std::ceil(2 * kPi * radiusPixels / 3.0f));
    return std::clamp(n, 12, 160);
}

// Drops points within a thousandth of a pixel of the one before, since an edge without length has
// no direction to offset along. The path closes on itself, so trailing points that repeat the
// first go too.
void Dedupe(std::vector<Vec2>& path) {
    std::vector<Vec2> out;
    out.reserve(path.size());
    for (Vec2 p : path)
        if (out.empty() || Distance(out.back(), p) > 1e-3f) out.push_back(p);
    while (out.size() > 1 && Distance(out.front(), out.back()) <= 1e-3f) out.pop_back();
    path.swap(out);
}

// Counter-clockwise (positive area) from here on, so outward is to the right.
bool Orient(std::vector<Vec2>& path) {
    // Comes before the count, because points that merge may leave fewer than three corners. False
    // means there is no area to draw, and both callers then add nothing.
    Dedupe(path);
    if (path.size() < 3) return false;
    float area = PathArea(path);
    if (std::fabs(area) < 1e-4f) return false;
    if (area < 0) std::reverse(path.begin(), path.end());
    return true;
}

// Per corner: the outward direction, long enough that offsetting by it moves
// both edges by one pixel (limited, so sharp corners do not spike).
std::vector<Vec2> Miters(const std::vector<Vec2>& path, float limit) {
    const size_t n = path.size();
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i =
        // 0.
        Vec2 e1 = path[i] - path[(i + n - 1) % n];
        Vec2 e2 = path[(i + 1) % n] - path[i];
        Vec2 n1 = Normalized({e1.y, -e1.x}), n2 = Normalized({e2.y, -e2.x});
        Vec2 m = n1 + n2;
        // Where the path folds straight back, the two normals cancel and their sum has no
        // direction, so the first normal stands in.
        m = m.Length() < 1e-4f ? n1 : Normalized(m);
        // d is the cosine of half the turn. At a square corner it is 0.707, so the offset is 1.414
        // long and each edge moves by exactly 1. The floor of 1 / limit caps the length at
        // `limit`.
        float d = Dot(m, n1);
        out[i] = m * (1.0f / std::max(d, 1.0f / limit));
    }
    return out;
}

// Expects counter-clockwise corners. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise path; a fan when it is convex.
std::vector<int> Triangulate(const std::vector<Vec2>& path) {
    const int n = static_cast<int>(path.size());
    std::vector<int> out;
    bool convex = true;
    // The small negative tolerance lets corners on a straight line count as convex. Four corners
    // then give the fan 0,1,2 and 0,2,3.
    for (int i = 0; i < n && convex; ++i)
        convex = Cross(path[(i + 1) % n] - path[i], path[(i + 2) % n] - path[(i + 1) % n]) >= -1e-6f;
    if (convex) {
        for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
        return out;
    }
    // Holds the indices of the corners not yet cut off, so the triangles refer to the original
    // path.
    std::vector<int> ring(n);
    std::iota(ring.begin(), ring.end(), 0);
    while (ring.size() > 3) {
        const size_t m = ring.size();
        size_t ear = 0;  // a self-crossing path may have no ear: clip the first corner then
        for (size_t k = 0; k < m; ++k) {
            int a = ring[(k + m - 1) % m], b = ring[k], c = ring[(k + 1) % m];
            // A corner that turns inwards or runs straight cannot be an ear.
            if (Cross(path[b] - path[a], path[c] - path[b]) <= 1e-9f) continue;
            bool blocked = false;
            // An ear may not contain another remaining corner, or its triangle would cover ground
            // outside the shape.
            for (int q : ring)
                if (q != a && q != b && q != c && InTriangle(path[q], path[a], path[b], path[c])) {
                    blocked = true;
                    break;
                }
            if (!blocked) {
                ear = k;
                break;
            }
        }
        // Each pass removes one corner whether or not a true ear was found, so the loop ends, and
        // n corners give n - 2 triangles.
        out.insert(out.end(), {ring[(ear + m - 1) % m], ring[ear], ring[(ear + 1) % m]});
        ring.erase(ring.begin() + static_cast<long>(ear));
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

void Push(Mesh& mesh, Vec2 p, SDL_Color c) { mesh.vertices.push_back({{p.x, p.y}, c, {0, 0}}); }

// Quads between two rings of `n` vertices starting at `first` and `second`.
void Band(Mesh& mesh, int first, int second, int n) {
    // Two triangles for each quad; j wraps to 0 at the last one and closes the ring. Both rings
    // need the same count and order.
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        mesh.indices.insert(mesh.indices.end(), {first + i, first + j, second + j, first + i, second + j, second + i});
    }
}

}  // namespace

SDL_Color ToSdl(Color c) {
    // Clamped first, since a value outside 0 to 1 would not fit the byte. 0.5 becomes 127.5 and
    // rounds to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

float PathArea(const std::vector<Vec2>& path) {
    float sum = 0;
    // The shoelace sum: the square (0,0), (1,0), (1,1), (0,1) adds up to 2 and gives 1; listed
    // backwards it gives -1.
    for (size_t i = 0; i < path.size(); ++i) sum += Cross(path[i], path[(i + 1) % path.size()]);
    return sum * 0.5f;
}

std::vector<Vec2> ShapeOutline(const Shape& shape, const Affine2& toTarget) {
    // The points below are laid out around the shape's own centre, so the rotation comes before
    // the move to shape.center, and toTarget last.
    const Affine2 m = toTarget * Affine2::Translate(shape.center) * Affine2::Rotate(shape.rotation);
    const float scale = MaxScale(m);
    std::vector<Vec2> pts;
    auto arc = [&](Vec2 c, float rx, float ry, float from, float to, int steps) {
        // Both ends are included, so `steps` gives steps + 1 points.
        for (int i = 0; i <= steps; ++i) {
            float t = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180.0f;
            pts.push_back(m.Apply({c.x + rx * std::cos(t), c.y + ry * std::sin(t)}));
        }
    };
    const float hw = shape.size.x * 0.5f, hh = shape.size.y * 0.5f;
    switch (shape.kind) {
        case ShapeKind::Rect:
            for (Vec2 p : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}}) pts.push_back(m.Apply(p));
            break;
        case ShapeKind::RoundedRect: {
            // A radius over half the shorter side would make the corners overlap. With radius 0
            // each arc repeats one point, which Dedupe later merges.
            float r = std::clamp(shape.radius, 0.0f, std::min(std::fabs(hw), std::fabs(hh)));
            int q = std::max(2, SegmentsFor(r * scale) / 4);
            arc({hw - r, -hh + r}, r, r, -90, 0, q);
            arc({hw - r, hh - r}, r, r, 0, 90, q);
            arc({-hw + r, hh - r}, r, r, 90, 180, q);
            arc({-hw + r, -hh + r}, r, r, 180, 270, q);
            break;
        }
        case ShapeKind::Circle: {
            int n = SegmentsFor(std::fabs(shape.radius) * scale);
            // Stops one step short of 360 degrees so the first point is not repeated: 12 segments
            // run from 0 to 330.
            arc({}, shape.radius, shape.radius, 0, 360.0f * static_cast<float>(n - 1) / static_cast<float>(n), n - 1);
            break;
        }
        case ShapeKind::Ellipse: {
            int n = SegmentsFor(std::max(std::fabs(hw), std::fabs(hh)) * scale);
            arc({}, hw, hh, 0, 360.0f * static_cast<float>(n - 1) / static_cast<float>(n), n - 1);
            break;
        }
        case ShapeKind::Polygon:
            for (Vec2 p : shape.points) pts.push_back(m.Apply(p));
            break;
    }
    return pts;
}

void FillPath(Mesh& mesh, std::vector<Vec2> path, Color color, bool smooth) {
    if (!Orient(path)) return;
    const int n = static_cast<int>(path.size());
    // The mesh may already hold vertices, so indices for this path are counted from here.
    const int base = static_cast<int>(mesh.vertices.size());
    const SDL_Color solid = ToSdl(color);
    std::vector<int> tris = Triangulate(path);
    if (!smooth) {
        for (Vec2 p : path) Push(mesh, p, solid);
        for (int i : tris) mesh.indices.push_back(base + i);
        return;
    }
    // The soft pixel straddles the edge; a shape smaller than it shrinks less inwards.
    Vec2 lo = path[0], hi = path[0];
    for (Vec2 p : path) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Normally half a pixel. A box one pixel across gives 0.25, and the outer ring then sits at
    // 0.75, so the fade stays one pixel wide.
    const float inset = std::min(0.5f, std::min(hi.x - lo.x, hi.y - lo.y) * 0.25f);
    std::vector<Vec2> miters = Miters(path, 4);
    // Keeps the colour and drops only the alpha, so the fade does not darken on its way out.
    SDL_Color clear = solid;
    clear.a = 0;
    for (int i = 0; i < n; ++i) Push(mesh, path[i] - miters[i] * inset, solid);
    for (int i = 0; i < n; ++i) Push(mesh, path[i] + miters[i] * (1.0f - inset), clear);
    // The triangles use the inner ring, which was pushed first; the band then joins it to the
    // clear one.
    for (int i : tris) mesh.indices.push_back(base + i);
    Band(mesh, base, base + n, n);
}

void StrokePath(Mesh& mesh, std::vector<Vec2> path, float width, Color color, bool smooth) {
    if (width <= 0 || !Orient(path)) return;
    if (width < 1) {
        // Thinner than a pixel: a faint one-pixel line covers the same.
        if (smooth) color.a *= width;
        width = 1;
    }
    const int n = static_cast<int>(path.size());
    const int base = static_cast<int>(mesh.vertices.size());
    std::vector<Vec2> miters = Miters(path, 2.5f);
    const SDL_Color solid = ToSdl(color);
    SDL_Color clear = solid;
    clear.a = 0;
    const float h = width * 0.5f;
    if (!smooth) {
        for (int i = 0; i < n; ++i) Push(mesh, path[i] + miters[i] * h, solid);
        for (int i = 0; i < n; ++i) Push(mesh, path[i] - miters[i] * h, solid);
        Band(mesh, base, base + n, n);
        return;
    }
    // From the outside in: a width of 3 gives 2, 1, -1 and -2, solid between the middle two. At
    // width 1 these are 1, 0, 0 and -1, two fades that meet on the line.
    const float rings[4] = {h + 0.5f, h - 0.5f, -(h - 0.5f), -(h + 0.5f)};
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < n; ++i) Push(mesh, path[i] + miters[i] * rings[r], r == 0 || r == 3 ? clear : solid);
    for (int r = 0; r < 3; ++r) Band(mesh, base + r * n, base + (r + 1) * n, n);
}

void AddShape(Mesh& mesh, const Shape& shape, const Affine2& toTarget, Color tint, bool smooth) {
    std::vector<Vec2> outline = ShapeOutline(shape, toTarget);
    Color fill = Mul(shape.fill, tint);
    if (fill.a > 0) FillPath(mesh, outline, fill, smooth);
    Color line = Mul(shape.outline, tint);
    if (shape.outlineWidth > 0 && line.a > 0) {
        // The root of the determinant is an average scale for uneven stretches: 2 by 8 gives 4, so
        // an outline of 3 units is 12 pixels wide.
        float pixels = shape.outlineWidth * std::sqrt(std::fabs(toTarget.Determinant()));
        // The outline is moved from here, so the stroke has to come after the fill, which took a
        // copy. It is also drawn over it.
        StrokePath(mesh, std::move(outline), pixels, line, smooth);
    }
}

}  // namespace mw::desktop
