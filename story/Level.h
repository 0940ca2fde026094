#pragma once
// The level director: sits on a level template's root. The level's timeline
// (its animation controller) calls these operations by name; the director
// puts lines into balloons, holds the timeline (speed 0) while it waits for a
// tap or an event, and branches it through the parameters "Option",
// "isRight" and "Continue".
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "story/StoryRecords.h"

namespace mw {

class Character;
class ExtraCharacter;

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
    bool useSideBarInventory = false;
    int totalPickups = 0;
    int currentPickups = 0;
    bool paused = false;
    int noPickedUpItems = 0;
    int noGivenItems = 0;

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

    int currentDialogue() const { return currentDialogue_; }

    // The decision event name: saved level "D3", "_", counter, suffix.
    static std::string DecisionEventName(int counter, const std::string& suffix);

private:
    Routine IEWaitForInput();
    Routine IEWaitForInputEvent();
    // Hides every character's balloon.
    void HideBalloons();
    bool AnyBalloonTyping() const;

    int currentDialogue_ = 0;
};

}  // namespace mw
