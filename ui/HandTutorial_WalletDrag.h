#pragma once
// The hand that shows dragging the wallet: it starts from the slot of the
// first item in the inventory bar. With no slot to start from it shows no
// hand at all rather than pointing from a stale place.
#include "ui/TutorialElement.h"

namespace mw {

class HandTutorial_WalletDrag : public TutorialElement {
    MW_COMPONENT(HandTutorial_WalletDrag, TutorialElement)

protected:
    void OnEnable() override;
};

}  // namespace mw
