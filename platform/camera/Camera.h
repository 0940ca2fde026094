#pragma once
// Orthographic camera. The view is centred on the camera's world position;
// `orthographicSize` is half the height in world units of the 1080 × 1920
// reference area, which sits centred on any screen as the canvas places it
// (Screen::FitScale): a longer or wider screen shows more world around it.
// Screen points are pixels from the bottom left.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mw {

class Camera : public Component {
    MW_COMPONENT(Camera, Component)
public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    bool isMain = false;  // the main camera: the first enabled one marked so
    int depth = 0;        // cameras draw in increasing depth

    // The enabled camera marked main (or the first enabled camera).
    static Camera* main();

    // z of the result is the camera's z plus `depth`, as a point that far
    // in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float PixelsPerUnit() const;

    // WorldToScreenPoint for many points: the camera's place and scale read once.
    struct Projection {
        Vec3 centre;
        float pixelsPerUnit = 1, halfWidth = 0, halfHeight = 0;
        Vec3 Apply(Vec3 world) const {
            return {(world.x - centre.x) * pixelsPerUnit + halfWidth, (world.y - centre.y) * pixelsPerUnit + halfHeight,
                    world.z - centre.z};
        }
    };
    Projection WorldToScreen() const;
};

}  // namespace mw
