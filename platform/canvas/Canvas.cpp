/*
 * Fits the canvas rectangle to the screen, walks a canvas's graphics in drawing order and finds
 * the one under a screen point. Enabling a canvas registers its raycaster, which passes each query
 * on to Canvas::Raycast. That method leans on the drawing order twice: the last matching graphic
 * of the walk lies on top, and the canvas's place in InDrawingOrder ranks it among its equals.
 * Sizes are worked out from Screen at each call, so a new screen size needs no update here.
 */
#include "platform/canvas/Canvas.h"

#include <algorithm>

#include "platform/camera/Screen.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/PointerTrigger.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectable.h"
#include "platform/engine/Scene.h"

namespace mw {
namespace {

// Goes depth first, a parent's graphics before its children's, with one index running through the
// whole walk. isRoot lets the starting canvas past the nested canvas test, which would otherwise
// end the walk at once.
void Visit(const GameObject& o, bool isRoot, int& index, const std::function<void(Graphic&, int)>& fn) {
    if (!o.activeInHierarchy()) return;
    if (!isRoot && o.GetComponent<Canvas>()) return;  // its own canvas draws it
    for (const auto& c : o.components())
        if (c->GetType().IsA(Graphic::StaticType())) fn(static_cast<Graphic&>(*c), index++);
    for (size_t i = 0; i < o.childCount(); ++i) Visit(*o.child(i), false, index, fn);
}

bool HandlesPresses(const GameObject& o) {
    return o.GetComponent<Selectable>() || o.GetComponent<PointerTrigger>();
}

}  // namespace

Canvas::~Canvas() { RemovePointerRaycaster(&raycaster_); }  // teardown skips OnDisable
void Canvas::OnEnable() { AddPointerRaycaster(&raycaster_); }
void Canvas::OnDisable() { RemovePointerRaycaster(&raycaster_); }

float Canvas::ScaleFactor() { return Screen::FitScale(); }

Vec2 Canvas::Size() {
    float s = ScaleFactor();
    return {Screen::width() / s, Screen::height() / s};
}

// On a 1080 × 2400 screen the scale is min(1, 1.25) = 1 and the canvas 1080 × 2400, so the area
// starts at (0, 240).
Rect Canvas::ReferenceArea() {
    Vec2 size = Size();
    return {(size.x - kReferenceWidth) * 0.5f, (size.y - kReferenceHeight) * 0.5f, kReferenceWidth, kReferenceHeight};
}

Rect Canvas::SafeRect() {
    const Vec2 size = Size();
    const float s = ScaleFactor();
    const Screen::Insets in = Screen::safeInsets();
    // Left and bottom are capped at the canvas size and the extents below at zero, so oversized
    // insets give an empty rectangle, not a negative one.
    const float left = std::min(in.left / s, size.x), bottom = std::min(in.bottom / s, size.y);
    return {left, bottom, std::max(0.0f, size.x - left - in.right / s), std::max(0.0f, size.y - bottom - in.top / s)};
}

Camera* Canvas::drawCamera() const { return renderMode == RenderMode::Camera ? worldCamera.get() : nullptr; }

bool Canvas::IsDrawn() const {
    if (!isActiveAndEnabled()) return false;
    Camera* cam = drawCamera();
    return !cam || cam->isActiveAndEnabled();
}

std::vector<Canvas*> Canvas::InDrawingOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->IsDrawn()) out.push_back(c);
    // The sort must be stable: canvases of equal sortingOrder keep the order the scene listed them
    // in, and Raycast counts its rank from that.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&, int)>& fn) const {
    int index = 0;
    Visit(gameObject(), true, index, fn);
}

bool Canvas::Raycast(Vec2 screen, PointerHit& hit) const {
    if (!IsDrawn()) return false;
    const Affine2 toScreen = Affine2::Scale({ScaleFactor(), ScaleFactor()});
    const Graphic* top = nullptr;
    int topIndex = -1;
    ForEachGraphic([&](Graphic& g, int index) {
        if (!g.enabled() || !g.raycastTarget) return;
        if (!CanvasGroup::StateOf(g.gameObject()).blocksRaycasts) return;
        UiFrame f = RectTransform::FrameOf(g.gameObject());
        Affine2 inv;
        // The screen point is taken back into the element's own space, so a rotated or scaled
        // element is still tested against its plain rect. An element whose transform has no
        // inverse cannot be hit.
        if (!(toScreen * f.toCanvas).Invert(inv) || !f.rect.Contains(inv.Apply(screen))) return;
        top = &g;  // later in drawing order lies on top
        topIndex = index;
    });
    if (!top) return false;

    GameObject* target = &top->gameObject();
    for (GameObject* o = target; o; o = o->parent()) {
        if (HandlesPresses(*o)) {
            target = o;
            break;
        }
        // The canvas's own object is still checked, but the climb ends there, so a press does not
        // reach handlers above this canvas.
        if (o == &gameObject()) break;
    }
    // Canvases of one sorting order stack in drawing order.
    int rank = 0;
    for (Canvas* c : InDrawingOrder(gameObject().scene())) {
        if (c == this) break;
        if (c->sortingOrder == sortingOrder) ++rank;
    }
    hit.object = target;
    hit.layer = 100 + sortingOrder;
    // Rank outweighs index while a canvas has at most 100000 graphics: rank 2 with index 7 gives
    // 200007, above anything of rank 1.
    hit.order = static_cast<float>(rank) * 100000.0f + static_cast<float>(topIndex);
    return true;
}

MW_DEFINE_COMPONENT(Canvas) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("worldCamera", &Canvas::worldCamera);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace mw
