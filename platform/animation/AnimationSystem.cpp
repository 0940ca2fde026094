#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"

namespace mw {

MW_DEFINE_SYSTEM(AnimationSystem, 50)

void AnimationSystem::Animate(float dt) {
    // Handles: an event of one Animator may destroy or deactivate another.
    std::vector<Ref<Animator>> animators;
    for (Animator* a : engine().scene().FindObjectsOfType<Animator>()) animators.emplace_back(a);
    for (const Ref<Animator>& ref : animators) {
        Animator* a = ref.get();
        if (!a || !a->isActiveAndEnabled() || a->gameObject().IsDestroyPending()) continue;
        a->Tick(dt);
    }
}

}  // namespace mw
