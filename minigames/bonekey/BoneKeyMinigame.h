#pragma once
// Counts the bone pieces still to break; when the last one has vanished it
// closes the panel and the level goes on along branch 0 with
// `postBoneScriptable`.
#include "platform/audio/SoundEffect.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "story/StoryRecords.h"

namespace mw {

class Animator;

class BoneKeyMinigame : public Component {
    MW_COMPONENT(BoneKeyMinigame, Component)
public:
    static constexpr float kCloseDelay = 1;

    // The minigame most recently enabled.
    static inline Ref<BoneKeyMinigame> instance;

    int partsCount = 0;  // pieces still to remove
    const ScriptableLevel* postBoneScriptable = nullptr;
    const SoundEffect* doneSound = nullptr;  // the last piece gone

    static void RemoveAPart();
    Routine IE_WaitForEnd();

protected:
    void OnEnable() override;

private:
    // The panel: the nearest animation controller at or above this object.
    Animator* Panel() const;
};

}  // namespace mw
