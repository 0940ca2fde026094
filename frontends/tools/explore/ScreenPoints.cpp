/*
 * Turns objects into screen points and tests them with the pointer raycast, so that a point counts
 * as tappable only when the hit lands on the object or one of its descendants.
 */
#include "frontends/tools/explore/ScreenPoints.h"

#include "platform/camera/Camera.h"
#include "platform/canvas/RectTransform.h"
#include "platform/input/PointerRaycast.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Shape2D.h"

namespace mw::explore {

Vec2 WorldToScreen(Vec3 world) {
    Camera* cam = Camera::main();
    // Without a main camera, world x and y pass through unchanged.
    if (!cam) return {world.x, world.y};
    Vec3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
}

bool ColliderPoint(const GameObject& o, Vec2& at) {
    for (Collider2D* c : o.GetComponents<Collider2D>()) {
        if (!c->isActiveAndEnabled()) continue;
        Shape2D shape;
        if (!c->WorldShape(shape)) continue;
        at = WorldToScreen({shape.centre.x, shape.centre.y, 0});
        return true;
    }
    return false;
}

bool UiPoint(const GameObject& o, Vec2& at) {
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) return false;
    at = rt->ScreenRect().center();
    return true;
}

bool Inside(const GameObject* o, const GameObject& within) {
    for (; o; o = o->parent())
        if (o == &within) return true;
    return false;
}

bool Reaches(Vec2 at, const GameObject& o) {
    PointerHit hit;
    // A hit without an object counts as a miss, since Inside returns false for null.
    return RaycastAll(at, hit) && Inside(hit.object, o);
}

bool TapPoint(const GameObject& o, Vec2& at) {
    // The collider goes first; if its centre is covered, the rectangle isn't tried. A false result
    // may still have changed `at`.
    if (!ColliderPoint(o, at) && !UiPoint(o, at)) return false;
    return Reaches(at, o);
}

}  // namespace mw::explore
