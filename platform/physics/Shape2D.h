#pragma once
// A collider's shape placed in the world: an oriented box or a circle.
// Overlap tests count touching edges as overlapping.
#include "platform/engine/Math.h"

namespace mw {

struct Shape2D {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 centre;         // world units
    Vec2 halfSize;       // box: half extents along its own axes
    float radius = 0;    // circle
    Vec2 axisX{1, 0};    // box: unit axes after rotation
    Vec2 axisY{0, 1};

    bool Contains(Vec2 point) const;
    bool Overlaps(const Shape2D& other) const;
};

}  // namespace mw
