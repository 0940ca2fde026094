/*
 * Builds the world box from the shared placement and the scaled size.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>  // std::fabs

namespace mw {

MW_DEFINE_COMPONENT(BoxCollider2D) { t.Field("size", &BoxCollider2D::size); }

bool BoxCollider2D::WorldShape(Shape2D& out) const {
    Vec3 scale;
    Place(out, scale);
    out.kind = Shape2D::Kind::Box;
    // Absolute values keep the extents positive under a mirroring scale: size 2 at scale -3 gives
    // 3.
    out.halfSize = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
    return out.halfSize.x > 1e-6f && out.halfSize.y > 1e-6f;
}

}  // namespace mw
