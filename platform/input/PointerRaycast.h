#pragma once
// What lies under a screen point. The scene's 2D colliders and each UI canvas
// answer through this one hook, so the pointer goes to the one top-most
// target and a UI element that takes presses shields the scene under it.
#include "platform/engine/Math.h"

namespace mw {

class GameObject;

struct PointerHit {
    GameObject* object = nullptr;  // receives the pointer events
    int layer = 0;                 // 0 the scene, 100 + sorting order for a UI canvas
    float order = 0;               // within a layer, higher is nearer the viewer
};

class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    // The nearest target of this raycaster under `screen` (pixels from the
    // bottom left), or false.
    virtual bool Raycast(Vec2 screen, PointerHit& hit) = 0;
};

// Raycasters add themselves while enabled.
void AddPointerRaycaster(PointerRaycaster* raycaster);
void RemovePointerRaycaster(PointerRaycaster* raycaster);
// The top-most target over every raycaster.
bool RaycastAll(Vec2 screen, PointerHit& hit);

}  // namespace mw
