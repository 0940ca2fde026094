/*
 * Looks up an element's canvas and rectangle in the object hierarchy at each call, so moving it
 * under another parent needs no update here. The colour is registered whole as a field and by
 * channel as properties; tint is in neither list.
 */
#include "platform/canvas/Graphic.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"

namespace mw {

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }
RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

MW_DEFINE_COMPONENT(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Property("color.r", [](const Graphic& g) { return g.color.r; }, [](Graphic& g, float v) { g.color.r = v; });
    t.Property("color.g", [](const Graphic& g) { return g.color.g; }, [](Graphic& g, float v) { g.color.g = v; });
    t.Property("color.b", [](const Graphic& g) { return g.color.b; }, [](Graphic& g, float v) { g.color.b = v; });
    // Setting one channel leaves the others alone, so alpha can fade while the hue stays.
    t.Property("color.a", [](const Graphic& g) { return g.color.a; }, [](Graphic& g, float v) { g.color.a = v; });
}

}  // namespace mw
