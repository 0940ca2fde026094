#pragma once
// Jolts its object (the camera) to random offsets for a short time and puts
// it back where it was when created. With the reduced motion comfort it
// leaves the camera alone.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace mw {

class CamVibration : public Component {
    MW_COMPONENT(CamVibration, Component)
public:
    static inline Ref<CamVibration> Instance;

    int movementNumber = 1;   // jolts in one shake
    float vibrateTime = 0;    // seconds of one whole shake
    float offsetRange = 0;    // largest offset on x and on y, world units

    // Start it on CamVibration::Instance.
    Routine VibrateCamera();

    Vec3 startPosition() const { return startPos; }

protected:
    void Awake() override;

private:
    Vec3 startPos;
};

}  // namespace mw
