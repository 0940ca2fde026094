#pragma once
// The code keypad: its display shows the digits typed so far; the unlock key
// judges the code as text and blinks ":D" or ":C" before the panel closes
// and the door lock shows the answer. Unlock with too few digits judges
// nothing: the display blinks the missing places as "?" in amber, with a
// warning haptic, and the keys stay live.
#include <string>

#include "platform/audio/SoundEffect.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace mw {

class Animator;
class DoorLock;

class LockMinigame : public Component {
    MW_COMPONENT(LockMinigame, Component)
public:
    static constexpr Color kTypingColor{0, 1, 0, 1};
    static constexpr Color kErrorColor{1, 0, 0, 1};
    static constexpr Color kIncompleteColor{1, 0.75f, 0.1f, 1};
    static constexpr float kIncompleteSeconds = 0.75f;  // three blinks

    using ResultAction = void (LockMinigame::*)();

    Ref<Text> resultScreen;  // the keypad display
    std::string rightAnswer;
    // One flag for every keypad: only Initialize makes the keys live again.
    static inline bool canPressButtons = false;
    Ref<DoorLock> doorLock;  // set by the lock when it is enabled
    const SoundEffect* keySound = nullptr;    // every key that takes the press
    const SoundEffect* wrongSound = nullptr;  // a wrong code
    const SoundEffect* openSound = nullptr;   // the right code: the minigame won

    const std::string& CurrentAnswer() const { return currentAnswer; }

    void Initialize();
    void AddNumber(int _numberToAdd);
    void PressUnlock();
    bool CheckAnswer() const { return currentAnswer == rightAnswer; }

    void ShowWin();
    void ShowError();
    void ShowError(float _maxTime, float _sectionTime);
    Routine IE_ShowWin();
    Routine IE_ShowError(float _maxTime, float _sectionTime);
    // True while the display shows that digits are missing.
    bool ShowingIncomplete() const { return showingIncomplete_; }

    void CloseMinigame(bool _answer);
    Routine IE_DeactivateMinigame();

protected:
    void OnEnable() override;

private:
    void RefreshDisplay();
    void ShowIncomplete();
    void StopIncomplete();
    Routine IE_ShowIncomplete();
    void SetLockCollider(bool _on);
    // The panel: the nearest animation controller at or above this object.
    Animator* Panel() const;

    std::string currentAnswer;
    ResultAction resultAction = nullptr;
    RoutineHandle incomplete_;
    bool showingIncomplete_ = false;
};

}  // namespace mw
