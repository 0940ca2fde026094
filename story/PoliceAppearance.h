#pragma once
// A character whose legs can be shown normally or in boxers.
#include "platform/engine/Component.h"

namespace mw {

class PoliceAppearance : public Component {
    MW_COMPONENT(PoliceAppearance, Component)
public:
    Ref<GameObject> legs;  // child 0 the normal legs, child 1 the boxers

    void ShowBoxers(bool _show);
    // Timelines pass ints: 0 hides the boxers, anything else shows them.
    void ShowBoxersInt(int _show) { ShowBoxers(_show != 0); }
};

}  // namespace mw
