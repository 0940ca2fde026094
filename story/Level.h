#pragma once
// The level director: sits on a level template's root. The level's timeline
// (its animation controller) calls these operations by name; the director
// puts lines into balloons, holds the timeline (speed 0) while it waits for a
// tap or an event, and branches it through the parameters "Option",
// "isRight" and "Continue".
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/MusicPiece.h"
#include "platform/audio/SoundEffect.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "story/StoryRecords.h"

namespace mw {

class BackgroundController;
class Character;
class DialogueBoxUI;
class ExtraCharacter;
class InteractableObject;
class MinigameHub;
class OutfitController;
class Tutorial;

class Level : public Component {
    MW_COMPONENT(Level, Component)
public:
    // The level whose timeline last called StartLevel.
    static inline Ref<Level> instance;

    Ref<Animator> anmtr;
    const ScriptableLevel* rootScriptableLevel = nullptr;
    const ScriptableLevel* currentScriptableLevel = nullptr;
    std::vector<Ref<ExtraCharacter>> extras;
    Ref<Character> mainCharacter;
    Ref<BackgroundController> bgController;
    Ref<Tutorial> levelTutorial;
    Ref<MinigameHub> minigameHub;
    bool useSideBarInventory = false;
    int totalPickups = 0;
    int currentPickups = 0;
    bool paused = false;
    int noPickedUpItems = 0;
    int noGivenItems = 0;
    std::vector<Ref<InteractableObject>> interactableObjects;

    void StartLevel();
    void ResetData();
    void StartDialogue(int _extra);
    void WaitForInput();
    void WaitForInputEvent();
    void ResumeAnimation();
    void ShowOptionsButtons();
    void NextAnimation(int _next);
    void NextAnimationByDrag(int _next, const ScriptableLevel* _level);
    void EndAnimation(int _success);
    void LoadNextDirectly(std::string _transitionText);
    void StartFade();
    void ReturnFromFade();

    // Scene commands of the timeline. A command naming a character, tutorial
    // element or minigame the level does not have logs an error naming the
    // command and the index, and changes nothing.
    void StartCharacterPose(const AnimationEvent& _e);
    void StartCharacterAnimation(const AnimationEvent& _e);
    void StartCharacterAnimationScriptable(const ScriptableLevelAnimation* _anim);
    void StartCharacterExpresion(const AnimationEvent& _e);
    void StartCharacterExpresionScriptable(const ScriptableLevelExpression* _expression);
    void SetMainCharacterEyePosition(EyePositions _eyePos);
    void SetMainCharacterOutfit(Outfits _outfit);
    void SetMainCharacterHair(Outfits _hairstyle);
    void SetMainCharacterBeard(Outfits _beard);
    void SetBackground(BACKGROUND_TYPES _bgType);
    void CameraShake(float _duration);
    void CameraShake(float _duration, float _magnitude);
    void ActivateTutorial(int _tutorialStep);
    void DeactivateTutorial(int _tutorialStep);
    void ActivateDragTutorial(PickableItems _item);
    void DeactivateDragTutorial(PickableItems _item);
    void ActivateMinigame(int _minigameIndex);
    void DeactivateMinigames();
    void ToggleInventory(int _on);
    void ToggleItemInHand(const ScriptableItemToggle* _scriptable);
    // Makes a beat current as a timeline state begins, so the state's lines
    // are the beat's whatever outcome led there.
    void SetScriptableLevel(const ScriptableLevel* _level);
    void RemoveItemFromInventory(const ScriptableItem* _item);
    void TurnOffCharacterItems();
    // Sound directions: an effect, the music (the same piece plays on), no music.
    void PlaySound(const SoundEffect* _sound);
    void PlayMusic(const MusicPiece* _music);
    void StopMusic();

    // Pickups and interactables of the level.
    void ActivateLevelInteractables();
    void SetInteractiveness(int _index, bool _value);
    void SetAllInteractiveness(bool _value);
    void SetInteractivenessEvent(const AnimationEvent& _e);
    void SetAllInteractivenessEvent(const AnimationEvent& _e);
    void ActivateAnimations();

    int currentDialogue() const { return currentDialogue_; }

    // The decision event name: saved level "D3", "_", counter, suffix.
    static std::string DecisionEventName(int counter, const std::string& suffix);

protected:
    // The history of lines goes with its level.
    void OnDestroy() override;
    // Offers the level's tappable pickups, and "Continue" while it waits for
    // a tap, to screen readers and the keyboard.
    void LateUpdate() override;
    void OnDisable() override;

private:
    Routine IEWaitForInput();
    Routine IEWaitForInputEvent();
    // Hides every character's balloon.
    void HideBalloons();
    bool AnyBalloonTyping() const;
    Routine Shake(float _duration, float _magnitude);
    void CommandError(const char* command, int index) const;
    Animator* CharacterAnimator(int id, const char* command) const;
    void SetMainFace(Expressions e, const char* command);
    void SetExtraFace(int id, Expressions_Extra e, const char* command);
    OutfitController* MainOutfit(const char* command) const;

    int currentDialogue_ = 0;
    bool waitingForTap_ = false;       // from WaitForInput until the tap moves the story on
    Ref<DialogueBoxUI> lastBalloon_;  // where the last line went: "Continue" sits over it
};

}  // namespace mw
