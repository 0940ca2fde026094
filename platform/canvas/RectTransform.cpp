/*
 * Finds an element's place by recursing up the parents to the root canvas and composing one frame
 * per level on the way back. Size, screen bounds, hit tests and world points are recomputed from
 * the current fields on each call, so a changed anchor or parent shows in the next query. The
 * setters run the same arithmetic backwards against the parent's frame and write only sizeDelta or
 * anchoredPosition. Screen results add one uniform scale last.
 */
#include "platform/canvas/RectTransform.h"

#include <cstring>

#include "platform/camera/Camera.h"
#include "platform/canvas/Canvas.h"
#include "platform/engine/GameObject.h"

namespace mw {
namespace {

// The pivot picks the spot between the two anchors. With anchors 0 and 1, pivot 0.5 and a parent
// at x = -200 of width 400, x is -200 + 0.5 * 400 = 0.
Vec2 AnchorPoint(const RectTransform& rt, const Rect& parent) {
    Vec2 span{rt.anchorMax.x - rt.anchorMin.x, rt.anchorMax.y - rt.anchorMin.y};
    return {parent.x + (rt.anchorMin.x + span.x * rt.pivot.x) * parent.width,
            parent.y + (rt.anchorMin.y + span.y * rt.pivot.y) * parent.height};
}

// Affine2::Rotate(q.ZDegrees()); most elements are not turned, and for
// those the result is known bit for bit (cos 0 = 1, sin 0 = +0, so -sin = -0)
// without the three trigonometric calls.
Affine2 RotationOf(const Quat& q) {
    constexpr Quat none{};
    // The comparison is bitwise: a quaternion holding a -0 component takes the general path, which
    // costs more but turns nothing either.
    if (std::memcmp(&q, &none, sizeof q) == 0) return {1, 0, -0.0f, 1, 0, 0};
    return Affine2::Rotate(q.ZDegrees());
}

Affine2 CanvasToScreen() { return Affine2::Scale({Canvas::ScaleFactor(), Canvas::ScaleFactor()}); }

}  // namespace

UiFrame RectTransform::FrameOf(const GameObject& o) {
    GameObject* parent = o.parent();
    // A canvas nested under another is no root: it falls through and is laid out like any element.
    if (auto* own = o.GetComponent<Canvas>(); own && (!parent || !parent->GetComponentInParent<Canvas>())) {
        Vec2 size = Canvas::Size();
        return {own, Affine2::Identity(), {0, 0, size.x, size.y}};
    }
    // The empty frame's null root is passed down unchanged by ChildFrame, so every caller can test
    // root.
    if (!parent) return {};
    return ChildFrame(FrameOf(*parent), o);
}

UiFrame RectTransform::ChildFrame(const UiFrame& pf, const GameObject& o) {
    auto* rt = o.GetComponent<RectTransform>();
    if (!pf.root || !rt) return pf;

    const Rect& p = pf.rect;
    Vec2 size{(rt->anchorMax.x - rt->anchorMin.x) * p.width + rt->sizeDelta.x,
              (rt->anchorMax.y - rt->anchorMin.y) * p.height + rt->sizeDelta.y};
    const Transform& t = o.transform();
    // Applied right to left: scale and rotate about the pivot at the origin, then move the pivot
    // to its place. Another order would make rotation or scale shift the pivot.
    Affine2 local = Affine2::Translate(AnchorPoint(*rt, p) + rt->anchoredPosition) * RotationOf(t.localRotation) *
                    Affine2::Scale(t.localScale.xy());
    // A 200 by 100 element with pivot (0.5, 1) gets the rectangle from (-100, -100) to (100, 0).
    return {pf.root, pf.toCanvas * local, {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y}};
}

void RectTransform::SetSize(Vec2 size) {
    GameObject* parent = gameObject().parent();
    // Without a parent the stretched part counts as zero. Under a parent 1080 wide, anchors 0 to 1
    // and a wanted width of 600 give sizeDelta.x = 600 - 1080 = -480.
    Vec2 ps = parent ? FrameOf(*parent).rect.size() : Vec2{};
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * ps.x, size.y - (anchorMax.y - anchorMin.y) * ps.y};
}

Affine2 RectTransform::LocalToScreen() const {
    UiFrame f = FrameOf(gameObject());
    return f.root ? CanvasToScreen() * f.toCanvas : Affine2::Identity();
}

Rect RectTransform::ScreenRect() const {
    UiFrame f = FrameOf(gameObject());
    // For a turned element this is the enclosing upright box, larger than the element itself.
    return f.root ? BoundsOf(CanvasToScreen() * f.toCanvas, f.rect) : Rect{};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    UiFrame f = FrameOf(gameObject());
    Affine2 inv;
    // Inversion fails for an element scaled to zero, which then contains no point. Testing in
    // element coordinates keeps hits exact under rotation.
    if (!f.root || !(CanvasToScreen() * f.toCanvas).Invert(inv)) return false;
    return f.rect.Contains(inv.Apply(screen));
}

Vec2 RectTransform::ScreenPosition() const { return LocalToScreen().Apply({0, 0}); }

void RectTransform::SetScreenPosition(Vec2 screen) {
    GameObject* parent = gameObject().parent();
    if (!parent) return;
    UiFrame pf = FrameOf(*parent);
    Affine2 inv;
    if (!pf.root || !(CanvasToScreen() * pf.toCanvas).Invert(inv)) return;
    // Undoes the translation in ChildFrame. The element's own scale and rotation play no part,
    // because they leave the pivot fixed.
    anchoredPosition = inv.Apply(screen) - AnchorPoint(*this, pf.rect);
}

Vec3 RectTransform::WorldPosition() const {
    Vec2 s = ScreenPosition();
    Canvas* c = canvas();
    Camera* cam = c && c->drawCamera() ? c->drawCamera() : Camera::main();
    if (!cam) return {s.x, s.y, 0};
    // The third value is the distance from the camera to the z = 0 plane: a camera at z = -10
    // passes 10.
    return cam->ScreenToWorldPoint({s.x, s.y, -cam->transform().position().z});
}

MW_DEFINE_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    using R = RectTransform;
    t.Property("anchoredPosition.x", [](const R& r) { return r.anchoredPosition.x; }, [](R& r, float v) { r.anchoredPosition.x = v; });
    t.Property("anchoredPosition.y", [](const R& r) { return r.anchoredPosition.y; }, [](R& r, float v) { r.anchoredPosition.y = v; });
    t.Property("sizeDelta.x", [](const R& r) { return r.sizeDelta.x; }, [](R& r, float v) { r.sizeDelta.x = v; });
    t.Property("sizeDelta.y", [](const R& r) { return r.sizeDelta.y; }, [](R& r, float v) { r.sizeDelta.y = v; });
    // Reads the laid-out width, not sizeDelta, and hands the current height back to SetSize so
    // that it stays.
    t.Property("size.x", [](const R& r) { return r.size().x; }, [](R& r, float v) { r.SetSize({v, r.size().y}); });
    t.Property("size.y", [](const R& r) { return r.size().y; }, [](R& r, float v) { r.SetSize({r.size().x, v}); });
    t.Property("anchorMin.x", [](const R& r) { return r.anchorMin.x; }, [](R& r, float v) { r.anchorMin.x = v; });
    t.Property("anchorMin.y", [](const R& r) { return r.anchorMin.y; }, [](R& r, float v) { r.anchorMin.y = v; });
    t.Property("anchorMax.x", [](const R& r) { return r.anchorMax.x; }, [](R& r, float v) { r.anchorMax.x = v; });
    t.Property("anchorMax.y", [](const R& r) { return r.anchorMax.y; }, [](R& r, float v) { r.anchorMax.y = v; });
    t.Property("pivot.x", [](const R& r) { return r.pivot.x; }, [](R& r, float v) { r.pivot.x = v; });
    t.Property("pivot.y", [](const R& r) { return r.pivot.y; }, [](R& r, float v) { r.pivot.y = v; });
}

}  // namespace mw
