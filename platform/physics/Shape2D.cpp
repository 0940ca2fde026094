/*
 * Tests a shape against a point or another shape, projecting offsets onto a box's unit axes
 * wherever one is involved, so a turned box needs no special case.
 */
#include "platform/physics/Shape2D.h"

#include <algorithm>  // std::clamp
#include <cmath>      // std::fabs

namespace mw {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Half the width of a box's shadow on a unit axis.
float Reach(const Shape2D& box, Vec2 axis) {
    return box.halfSize.x * std::fabs(Dot(box.axisX, axis)) + box.halfSize.y * std::fabs(Dot(box.axisY, axis));
}

bool BoxBox(const Shape2D& a, const Shape2D& b) {
    Vec2 d = b.centre - a.centre;
    // Two boxes are apart only if their shadows leave a gap along some edge direction, so these
    // four axes decide it.
    for (Vec2 axis : {a.axisX, a.axisY, b.axisX, b.axisY})
        if (std::fabs(Dot(d, axis)) > Reach(a, axis) + Reach(b, axis)) return false;
    return true;
}

bool BoxCircle(const Shape2D& box, const Shape2D& circle) {
    Vec2 d = circle.centre - box.centre;
    float lx = Dot(d, box.axisX), ly = Dot(d, box.axisY);
    // Nearest point of the box, in its own axes: with half width 2 and lx 5, cx is 2 and ex is 3.
    // A centre inside clamps to itself, giving distance 0.
    float cx = std::clamp(lx, -box.halfSize.x, box.halfSize.x);
    float cy = std::clamp(ly, -box.halfSize.y, box.halfSize.y);
    float ex = lx - cx, ey = ly - cy;
    return ex * ex + ey * ey <= circle.radius * circle.radius;
}

}  // namespace

bool Shape2D::Contains(Vec2 p) const {
    Vec2 d = p - centre;
    if (kind == Kind::Circle) return Dot(d, d) <= radius * radius;
    return std::fabs(Dot(d, axisX)) <= halfSize.x && std::fabs(Dot(d, axisY)) <= halfSize.y;
}

bool Shape2D::Overlaps(const Shape2D& o) const {
    if (kind == Kind::Box && o.kind == Kind::Box) return BoxBox(*this, o);
    if (kind == Kind::Box) return BoxCircle(*this, o);
    if (o.kind == Kind::Box) return BoxCircle(o, *this);
    Vec2 d = o.centre - centre;
    float r = radius + o.radius;
    return Dot(d, d) <= r * r;
}

}  // namespace mw
