#pragma once
// Templates carry it on the tee; it reacts to nothing.
#include "platform/engine/Component.h"

namespace mw {

class ItemPickup_Tee : public Component {
    MW_COMPONENT(ItemPickup_Tee, Component)
public:
    void OnPointerDown(const PointerEventData&) override {}

protected:
    void Awake() override {}
};

}  // namespace mw
