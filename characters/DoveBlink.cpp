#include "characters/DoveBlink.h"

#include "platform/engine/Random.h"

namespace mw {

MW_DEFINE_COMPONENT(DoveBlink) {}

void DoveBlink::Awake() { anmtr = GetComponent<Animator>(); }

// Disabling ends the loop with the component's routines; this starts it afresh.
void DoveBlink::OnEnable() { StartCoroutine(IEBlink()); }

Routine DoveBlink::IEBlink() {
    for (;;) {
        int blinks = Random::Range(1, 3);
        for (int i = 0; i < blinks; ++i) {
            SetBlink(true);
            co_await WaitSeconds{0.15f};
            SetBlink(false);
            co_await WaitSeconds{0.15f};
        }
        co_await WaitSeconds{Random::Range(1.0f, 4.0f)};
    }
}

void DoveBlink::SetBlink(bool _shut) {
    if (Animator* a = anmtr.get()) a->SetBool("Blink", _shut);
}

}  // namespace mw
