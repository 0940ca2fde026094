/*
 * Lays the element out against its parent's rectangle cut to the safe area, by adding offsets to
 * its RectTransform. Apply runs on enabling and in LateUpdate, and takes its previous offsets out
 * before adding new ones, so they never pile up and changes made by others survive. This relies on
 * the stored offsets matching what was last added.
 */
#include "platform/canvas/SafeArea.h"

#include <algorithm>

#include "platform/camera/Screen.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"

namespace mw {

MW_DEFINE_COMPONENT(SafeArea) { t.Op("Apply", &SafeArea::Apply); }

void SafeArea::Apply() {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    GameObject* parent = gameObject().parent();
    if (!rt || !parent) return;
    Vec2 position, size;  // the offsets for now; none without insets
    const Screen::Insets in = Screen::safeInsets();
    UiFrame pf = RectTransform::FrameOf(*parent);
    Affine2 toParent;
    // When a condition fails, both offsets stay zero, and the code below then removes an earlier
    // offset.
    if (pf.root && (in.top > 0 || in.bottom > 0 || in.left > 0 || in.right > 0) && pf.toCanvas.Invert(toParent)) {
        const Rect p = pf.rect;
        const Rect safe = BoundsOf(toParent, Canvas::SafeRect());
        // The parent's rectangle cut to the safe area; empty when they miss.
        const float x0 = std::clamp(safe.x, p.x, p.x + p.width), x1 = std::clamp(safe.x + safe.width, x0, p.x + p.width);
        const float y0 = std::clamp(safe.y, p.y, p.y + p.height), y1 = std::clamp(safe.y + safe.height, y0, p.y + p.height);
        const Vec2 grow{(x1 - x0) - p.width, (y1 - y0) - p.height};
        const Vec2 span{rt->anchorMax.x - rt->anchorMin.x, rt->anchorMax.y - rt->anchorMin.y};
        // The layout against the cut rectangle, written as the change against the parent.
        size = {span.x * grow.x, span.y * grow.y};
        // With a parent 1920 tall and 100 cut from its top, grow.y is -100: an element anchored at
        // the top moves by 1 * -100, one anchored at the bottom by 0.
        position = {x0 - p.x + (rt->anchorMin.x + span.x * rt->pivot.x) * grow.x,
                    y0 - p.y + (rt->anchorMin.y + span.y * rt->pivot.y) * grow.y};
    }
    if (position == positionOffset_ && size == sizeOffset_) return;  // nothing moved: leave the numbers alone
    rt->anchoredPosition = rt->anchoredPosition - positionOffset_ + position;
    rt->sizeDelta = rt->sizeDelta - sizeOffset_ + size;
    positionOffset_ = position;
    sizeOffset_ = size;
}

void SafeArea::OnDisable() {
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
        rt->anchoredPosition = rt->anchoredPosition - positionOffset_;
        rt->sizeDelta = rt->sizeDelta - sizeOffset_;
    }
    // Cleared so that enabling again does not subtract the offsets a second time.
    positionOffset_ = {};
    sizeOffset_ = {};
}

}  // namespace mw
