#pragma once
// The police department hub: instantiated instead of a level after some won
// levels. Its timeline plays the camera sequence of the stored phase, lets
// the officer speak, crosses out pictures and sends the player on.
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/MusicPiece.h"
#include "platform/audio/SoundEffect.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "story/StoryEnums.h"

namespace mw {

class DialogueBoxUI;
class ExtraCharacter;
class Picture;

class PoliceDepartment : public Component {
    MW_COMPONENT(PoliceDepartment, Component)
public:
    using PDPhases = mw::PDPhases;

    // The hub, set each time one is enabled.
    static inline Ref<PoliceDepartment> instance;

    PDPhases currentPhase = PDPhases::mainCharaIntroduction;
    std::vector<Ref<Picture>> pictures;
    Ref<ExtraCharacter> officer;
    Ref<Camera> PDCamera;
    Ref<Animator> anmtr;  // the hub's own controller with the camera states
    float timer = 0;
    float timerGoal = 3;

    void GoToNextLevel();
    void GoToNextLevelMidFade();
    void DiscardPicture(int discardedIndex);
    void PlayCameraZoomDeadEye();
    void PlayCameraDeadEyeReplace();
    void WaitForInput();
    void StartDialogue(std::string _dialogue);
    // The hub script's sound directions, as in a level.
    void PlaySound(const SoundEffect* _sound);
    void PlayMusic(const MusicPiece* _music);
    void StopMusic();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // "Continue" for screen readers and the keyboard while the hub waits for a tap.
    void LateUpdate() override;

private:
    Routine IEWaitForInput();
    // `anmtr`, else the controller on this object.
    Animator* Controller() const;
    DialogueBoxUI* OfficerBalloon() const;

    bool waitingForTap_ = false;
};

}  // namespace mw
