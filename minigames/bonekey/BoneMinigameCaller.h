#pragma once
// Opens the bone key minigame over the dimmed scene; the scene binds
// CallBoneKeyMinigame to whatever starts it.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"

namespace mw {

class BoneMinigameCaller : public Component {
    MW_COMPONENT(BoneMinigameCaller, Component)
public:
    Ref<Animator> boneKeyMinigameParent;  // the panel

    void CallBoneKeyMinigame();
};

}  // namespace mw
