#pragma once
// The animation phase of the frame: advances every active and enabled
// Animator in creation order (Animator.h has the rules). Animators made
// during this phase, for instance by an event that instantiates a level,
// start moving in the next frame.
#include "platform/engine/EngineSystem.h"

namespace mw {

class AnimationSystem : public EngineSystem {
    MW_SYSTEM(AnimationSystem)
public:
    void Animate(float dt) override;
};

}  // namespace mw
