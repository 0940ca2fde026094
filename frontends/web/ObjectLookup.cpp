/*
 * Answers questions about the running scene by object name or by text: where something is on the
 * screen, what it says and what can be tapped. The searches walk the roots in order and go depth
 * first, an object before its children, so the first match wins when names or texts repeat. World
 * positions become screen rectangles through the main camera. Something that cannot be found or
 * placed gives an empty optional, or is left out of the JSON list.
 */
#include "frontends/web/ObjectLookup.h"

#include <algorithm>
#include <cstdio>

#include "platform/camera/Camera.h"
#include "platform/log/Trace.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Shape2D.h"

namespace mw::web {
namespace {

GameObject* Find(GameObject* o, const std::string& name, bool active) {
    // An inactive object makes everything below it inactive, so the whole branch can be skipped;
    // without `active`, hidden branches are searched too.
    if (active && !o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (GameObject* f = Find(o->child(i), name, active)) return f;
    return nullptr;
}

GameObject* Find(Scene& scene, const std::string& name, bool active) {
    for (size_t i = 0; i < scene.rootCount(); ++i)
        if (GameObject* o = Find(scene.root(i), name, active)) return o;
    return nullptr;
}

// Unlike FindText, this does not ask whether the Text component itself is enabled.
const Text* FirstText(GameObject* o, bool active) {
    if (active && !o->activeInHierarchy()) return nullptr;
    if (const Text* t = o->GetComponent<Text>()) return t;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (const Text* t = FirstText(o->child(i), active)) return t;
    return nullptr;
}

std::optional<Rect> ColliderRect(const Collider2D& col, const Camera& cam) {
    Shape2D s;
    if (!col.WorldShape(s)) return std::nullopt;
    // Half-extents as vectors: a circle uses its bounding square, a box its own turned axes. A box
    // of half-size 2 by 1 turned a quarter has ex = (0, 2) and ey = (-1, 0), so its corners span 2
    // across and 4 up.
    Vec2 ex = s.kind == Shape2D::Kind::Circle ? Vec2{s.radius, 0} : s.axisX * s.halfSize.x;
    Vec2 ey = s.kind == Shape2D::Kind::Circle ? Vec2{0, s.radius} : s.axisY * s.halfSize.y;
    // Starts inside out, so the first corner replaces both bounds.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 corner : {s.centre - ex - ey, s.centre + ex - ey, s.centre + ex + ey, s.centre - ex + ey}) {
        Vec3 p = cam.WorldToScreenPoint({corner.x, corner.y, 0});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

const Text* FindText(GameObject* o, const std::string& text) {
    if (!o->activeInHierarchy()) return nullptr;
    // Compares the whole `text` field exactly; a mismatch goes on to the children.
    if (const Text* t = o->GetComponent<Text>(); t && t->isActiveAndEnabled() && t->text == text) return t;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (const Text* t = FindText(o->child(i), text)) return t;
    return nullptr;
}

const Text* FindText(Scene& scene, const std::string& text) {
    for (size_t i = 0; i < scene.rootCount(); ++i)
        if (const Text* t = FindText(scene.root(i), text)) return t;
    return nullptr;
}

void Tappable(GameObject* o, const Camera& cam, std::string& out) {
    if (!o->activeInHierarchy()) return;
    if (auto* col = o->GetComponent<Collider2D>(); col && col->isActiveAndEnabled())
        if (auto r = ColliderRect(*col, cam)) {
            char numbers[96];
            std::snprintf(numbers, sizeof numbers, ",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", r->x, r->y,
                          r->width, r->height);
            // `out` starts as "[", so a length over 1 means an object is already written and a
            // comma is due.
            out += (out.size() > 1 ? ",{\"name\":" : "{\"name\":") + Trace::EscapeJson(o->name) + numbers;
        }
    for (size_t i = 0; i < o->childCount(); ++i) Tappable(o->child(i), cam, out);
}

}  // namespace

std::string TappableObjectsJson(Scene& scene) {
    std::string out = "[";
    if (Camera* cam = Camera::main())
        for (size_t i = 0; i < scene.rootCount(); ++i) Tappable(scene.root(i), *cam, out);
    return out + "]";
}

GameObject* FindActiveObject(Scene& scene, const std::string& name) { return Find(scene, name, true); }

std::optional<Rect> ObjectScreenRect(Scene& scene, const std::string& name) {
    GameObject* o = FindActiveObject(scene, name);
    if (!o) return std::nullopt;
    Camera* cam = Camera::main();
    if (auto* col = o->GetComponent<Collider2D>(); col && col->isActiveAndEnabled() && cam)
        if (auto r = ColliderRect(*col, *cam)) return r;
    // Comes before the camera test because this way needs no camera from here. A collider with no
    // world shape also falls through to this point.
    if (auto* rt = o->GetComponent<RectTransform>()) return rt->ScreenRect();
    if (!cam) return std::nullopt;
    Vec3 p = cam->WorldToScreenPoint(o->transform().position());
    return Rect{p.x, p.y, 0, 0};
}

// The active pass must find both object and text; otherwise the search starts again from the roots
// with hidden objects included, and may settle on another object of the same name. Empty text
// comes back as an empty string, not as an empty optional.
std::optional<std::string> ObjectText(Scene& scene, const std::string& name) {
    if (GameObject* o = Find(scene, name, true))
        if (const Text* t = FirstText(o, true)) return std::string(t->VisibleText());
    // A hidden counter still holds its amount.
    if (GameObject* o = Find(scene, name, false))
        if (const Text* t = FirstText(o, false)) return std::string(t->VisibleText());
    return std::nullopt;
}

std::optional<Rect> TextScreenRect(Scene& scene, const std::string& text) {
    const Text* t = FindText(scene, text);
    if (!t) return std::nullopt;
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt->ScreenRect();
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vec3 p = cam->WorldToScreenPoint(t->gameObject().transform().position());
    return Rect{p.x, p.y, 0, 0};
}

std::optional<std::string> TextShown(Scene& scene, const std::string& text) {
    // The match is on the full `text`, but the answer is what VisibleText gives, so the two can
    // differ.
    const Text* t = FindText(scene, text);
    if (!t) return std::nullopt;
    return std::string(t->VisibleText());
}

}  // namespace mw::web
