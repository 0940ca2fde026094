#pragma once
// What game code asks the 2D physics of the running engine.
#include "platform/engine/Math.h"

namespace mw {

class Collider2D;

class Physics2D {
public:
    // The top-most active, enabled collider containing the world point, or
    // nullptr (see Physics2DSystem for the stacking order).
    static Collider2D* OverlapPoint(Vec2 world);
};

}  // namespace mw
