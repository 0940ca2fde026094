/*
 * Places active children in a row by rewriting their anchors, pivot, position and size, so values
 * set on those fields elsewhere last only until the next Arrange.
 */
#include "platform/canvas/HorizontalLayoutGroup.h"

#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"

namespace mw {

MW_DEFINE_COMPONENT(HorizontalLayoutGroup) {
    t.Field("cellSize", &HorizontalLayoutGroup::cellSize);
    t.Field("spacing", &HorizontalLayoutGroup::spacing);
    t.Field("padding", &HorizontalLayoutGroup::padding);
    t.Op("Arrange", &HorizontalLayoutGroup::Arrange);
}

void HorizontalLayoutGroup::Arrange() {
    float x = padding;
    GameObject& self = gameObject();
    for (size_t i = 0; i < self.childCount(); ++i) {
        GameObject* child = self.child(i);
        if (!child->activeSelf()) continue;  // hidden cells take no room
        RectTransform* rt = child->GetComponent<RectTransform>();
        // A child without a RectTransform takes no room either, as x has not moved yet.
        if (!rt) continue;
        rt->anchorMin = {0, 0.5f};
        rt->anchorMax = {0, 0.5f};
        rt->pivot = {0, 0.5f};
        rt->anchoredPosition = {x, 0};
        rt->sizeDelta = cellSize;
        // With the default sizes the cells start at 20, 200 and 380.
        x += cellSize.x + spacing;
    }
}

}  // namespace mw
