#include "feedback/CamVibration.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "ui/ComfortSettings.h"

namespace mw {

MW_DEFINE_COMPONENT(CamVibration) {
    t.Field("movementNumber", &CamVibration::movementNumber);
    t.Field("vibrateTime", &CamVibration::vibrateTime);
    t.Field("offsetRange", &CamVibration::offsetRange);
}

void CamVibration::Awake() {
    Instance = this;
    startPos = transform().position();
}

Routine CamVibration::VibrateCamera() {
    // A caller may start this on another component: stop if this one is gone.
    Ref<CamVibration> self = this;
    // Reduced motion keeps the draws and the waits, so everything else plays
    // the same, and leaves the camera where it is.
    const bool still = ComfortSettings::ReducedMotion();
    const int moves = movementNumber;
    const float step = moves != 0 ? vibrateTime / static_cast<float>(moves) : 0.0f;
    for (int i = 0; i < moves; ++i) {
        Vec3 p{Random::Range(startPos.x - offsetRange, startPos.x + offsetRange),
               Random::Range(startPos.y - offsetRange, startPos.y + offsetRange), startPos.z};
        if (!still) transform().SetPosition(p);
        co_await WaitSeconds{step};
        if (!self) co_return;
    }
    if (!still) transform().SetPosition(startPos);
}

}  // namespace mw
