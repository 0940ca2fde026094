#pragma once
// 2D affine maps and axis-aligned rectangles, the currency between layout,
// drawing and pointer hit tests.
#include <cmath>

#include "platform/engine/Math.h"

namespace mw {

// x' = a·x + c·y + tx,  y' = b·x + d·y + ty
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Identity() { return {}; }
    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 Rotate(float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // The map that sends (0,0), (1,0) and (0,1) to o, x and y.
    static Affine2 FromPoints(Vec2 o, Vec2 x, Vec2 y) { return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y}; }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies this after `o`: (this * o)(p) = this(o(p)).
    friend Affine2 operator*(const Affine2& m, const Affine2& o) {
        return {m.a * o.a + m.c * o.b, m.b * o.a + m.d * o.b, m.a * o.c + m.c * o.d,
                m.b * o.c + m.d * o.d, m.a * o.tx + m.c * o.ty + m.tx, m.b * o.tx + m.d * o.ty + m.ty};
    }
    float Determinant() const { return a * d - b * c; }
    // False when the map squashes the plane to a line (a zero scale).
    bool Invert(Affine2& out) const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return false;
        float i = 1.0f / det;
        out = {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
        return true;
    }
    // Rotation of the x axis, degrees counter-clockwise.
    float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    // Lengths of the mapped axes; y is negative when the map mirrors.
    Vec2 AxisScale() const {
        float sx = std::sqrt(a * a + b * b);
        return {sx, sx > 0 ? Determinant() / sx : 0};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const Rect& p, const Rect& q) {
        return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
    }
};

// Bounds of a rectangle's image under a map.
inline Rect BoundsOf(const Affine2& m, const Rect& r) {
    Vec2 p[4] = {m.Apply(r.min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.max()), m.Apply({r.x, r.y + r.height})};
    Vec2 lo = p[0], hi = p[0];
    for (const Vec2& q : p) {
        lo = {std::fmin(lo.x, q.x), std::fmin(lo.y, q.y)};
        hi = {std::fmax(hi.x, q.x), std::fmax(hi.y, q.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace mw
