#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle that
// grows from the left and a handle that moves along (both optional). Set by
// code and animations; the value is always kept inside the range.
//
//   {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 25, "wholeNumbers": true,
//    "fillRect": "Fill Area/Fill", "handleRect": "Handle"}
#include "platform/canvas/Listeners.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectable.h"

namespace mw {

class Slider : public Selectable {
    MW_COMPONENT(Slider, Selectable)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // values are rounded to whole numbers
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Listeners<float> onValueChanged;  // with the new value, after it changed
    // The value as written by content (which may set it before the range);
    // value() is what counts.
    float rawValue = 0;

    float value() const { return Constrain(rawValue); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

protected:
    void OnEnable() override { UpdateVisuals(); }
    void LateUpdate() override;

private:
    float Constrain(float v) const;
    void UpdateVisuals();
};

}  // namespace mw
