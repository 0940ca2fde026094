#pragma once
// The dove blinks once or twice through its own controller's bool "Blink",
// then rests one to four seconds, for as long as it is enabled.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace mw {

class DoveBlink : public Component {
    MW_COMPONENT(DoveBlink, Component)

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine IEBlink();
    void SetBlink(bool _shut);

    Ref<Animator> anmtr;
};

}  // namespace mw
