/*
 * Stores the number as written and constrains it on each read, so fields can load in any order and
 * a changed range counts at once. Changes end in UpdateVisuals, which moves only horizontal
 * anchors; listeners hear only of changes made through SetValue.
 */
#include "platform/canvas/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"  // ComponentOn, for the Ref fields

namespace mw {

float Slider::Constrain(float v) const {
    // Allows a reversed range, since std::clamp needs its bounds in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp, as its comparisons are false.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float before = value();
    rawValue = Constrain(v);
    UpdateVisuals();
    // Compares constrained values: setting 150 on a 0 to 100 slider already at 100 calls nobody.
    if (value() != before) onValueChanged.Invoke(value());
}

void Slider::SetValueWithoutNotify(float v) {
    rawValue = Constrain(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A reversed range works below: 75 between 100 and 0 gives -25 / -100
    // = 0.25.
    if (maxValue == minValue) return 0;
    return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();  // follows fields written by content or code
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

MW_DEFINE_COMPONENT(Slider) {
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("value", &Slider::rawValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Property("value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); });
}

}  // namespace mw
