#pragma once
// The hand that shows dragging the chips: it starts from the slot of the
// chips in the inventory bar, or from the template's origin without one.
#include "ui/TutorialElement.h"

namespace mw {

class HandTutorial_ChipsDrag : public TutorialElement {
    MW_COMPONENT(HandTutorial_ChipsDrag, TutorialElement)

protected:
    void OnEnable() override;
};

}  // namespace mw
