/*
 * Builds the world circle from the shared placement and the scaled radius.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>  // std::max
#include <cmath>      // std::fabs

namespace mw {

MW_DEFINE_COMPONENT(CircleCollider2D) { t.Field("radius", &CircleCollider2D::radius); }

bool CircleCollider2D::WorldShape(Shape2D& out) const {
    Vec3 scale;
    Place(out, scale);
    out.kind = Shape2D::Kind::Circle;
    // With radius 0.5 and scale (2, -4) the larger magnitude, 4, gives a world radius of 2.
    out.radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return out.radius > 1e-6f;
}

}  // namespace mw
