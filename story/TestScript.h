#pragma once
// Driver of the designers' preview scene: plays the police department hub's
// camera sequences with the fade window's transitions, without a level.
// Sits on an object whose animation controller has the hub's camera states.
// Keys: "k" fades with "The player completes level 5." and switches to the
// steady camera at mid-fade; "l" fades with "Meanwhile..." and plays the
// replace sequence once the fade has ended.
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "story/StoryRecords.h"

namespace mw {

class TestScript : public Component {
    MW_COMPONENT(TestScript, Component)
public:
    std::vector<const TempLevel*> levelIcons;  // kept for the designers; nothing reads them
    Ref<Animator> animator;                    // the controller on this object, found when enabled

    Routine LateStart();
    void PlayOneEyeAnimation();
    void PlaySteadyAnimation();
    void PlayDeadEyeReplaceAnimation();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Play(const char* state);
};

}  // namespace mw
