#pragma once
// What a pointer event tells its receiver. One pointer is the mouse (its
// primary button), each finger on the screen is another.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace mw {

class Camera;
class GameObject;

struct PointerEventData {
    int pointerId = -1;            // finger id; -1 the mouse
    bool isTouch = false;
    Vec2 position;                 // screen pixels from the bottom left, this frame
    Vec2 delta;                    // pixels moved since the last frame
    Vec2 pressPosition;            // where the current press began
    Ref<GameObject> pointerPress;  // the object that took the current press, if any
    Ref<GameObject> pointerEnter;  // the object the pointer is over, if any

    // The pointer as a world point `depth` in front of the camera (the main
    // camera when none is given; without any camera, the screen point).
    Vec3 WorldPosition(float depth = 0, const Camera* camera = nullptr) const;
};

// The same conversion for any screen point.
Vec3 ScreenPointToWorld(Vec2 screen, float depth, const Camera* camera = nullptr);

}  // namespace mw
