/*
 * Converts screen points to world points through the given camera, else the main one; with
 * neither, x and y stay pixels and depth becomes z.
 */
#include "platform/input/PointerEventData.h"

#include "platform/camera/Camera.h"

namespace mw {

Vec3 ScreenPointToWorld(Vec2 screen, float depth, const Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera) return {screen.x, screen.y, depth};
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

Vec3 PointerEventData::WorldPosition(float depth, const Camera* camera) const {
    return ScreenPointToWorld(position, depth, camera);
}

}  // namespace mw
