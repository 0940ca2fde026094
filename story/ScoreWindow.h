#pragma once
// The result window shown when a level's story ends: "NEXT" after a win,
// "TRY AGAIN" after a loss; it then drives the fade to the next level, the
// same level again or the police department hub.
#include <functional>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/canvas/Button.h"
#include "ui/Window.h"

namespace mw {

class ScoreWindow : public Window {
    MW_COMPONENT(ScoreWindow, Window)
public:
    int reward = 0;  // not read
    bool isRight = false;
    float startDelay = 0;  // seconds before the window itself appears
    Ref<Animator> anmtrHands;
    Ref<Button> btnNext;
    Ref<Animator> anmtrNiceJob;
    Ref<GameObject> goodGradient;
    Ref<GameObject> badGradient;
    Ref<Animator> anmtrFail;
    Ref<GameObject> confetti;

    void Show(bool _useRoutine) override;
    void Hide(bool _useRoutine) override;
    Routine IEShow() override;

    // "NEXT" after a win, "TRY AGAIN" after a loss.
    const char* ResultCaption() const;

    void CompleteLevel();
    void Retry();
    void CompleteLevelWithIntermission(std::string _intermissionText);

    Routine IECompleteLevel(float _delay);
    Routine IECompleteLevelAndGoToPD(float _delay);
    Routine IECompleteLevelAndShowText(std::string _intermissionText);

protected:
    // While its button shows, offers it to screen readers and the keyboard.
    void LateUpdate() override;

private:
    void Setup();
    // The button goes (not clickable again) and the hands and `banner` leave.
    void LeaveResult(const Ref<Animator>& banner);
    Animator* ButtonAnimator() const;
    // A mid action that holds only a handle to this window.
    std::function<void()> LoadLevelAction();
    void LoadLevel();
    void LoadPD();
};

}  // namespace mw
