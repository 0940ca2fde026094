#pragma once
// The result window shown when a level's story ends: "NEXT" after a win,
// "TRY AGAIN" after a loss; it then drives the fade to the next level, the
// same level again or the police department hub. After the last level of
// the story, NEXT first holds the ending card on the cover (`endingTitle`
// and `endingText`, until a tap or `endingSeconds`), then the story starts
// again.
#include <functional>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/audio/SoundEffect.h"
#include "platform/canvas/Button.h"
#include "ui/TranslatedTexts.h"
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
    std::string endingTitle = "THE END";
    std::string endingText = "Vinnie runs the town now. Chief Doyle is still looking.";
    float endingSeconds = 8;    // the card's longest stay
    float endingTapAfter = 1;   // a tap moves on only after this, not the tap on NEXT
    // The level's music stops as the window comes; a jingle plays with the banner.
    const SoundEffect* winSound = nullptr;
    const SoundEffect* loseSound = nullptr;
    const SoundEffect* pressSound = nullptr;  // NEXT or TRY AGAIN pressed

    // True while the ending card is on the cover.
    bool ShowingEnding() const { return endingShown_; }

    void Show(bool _useRoutine) override;
    void Hide(bool _useRoutine) override;
    Routine IEShow() override;

    // "NEXT" after a win, "TRY AGAIN" after a loss.
    const char* ResultCaption() const;
    // The result in words, for a screen reader: "You won. NICE JOB! You earned 100."
    std::string ResultWords() const;
    // Whether the level now won is the last of the story's levels.
    bool IsLastLevel() const;

    void CompleteLevel();
    void Retry();
    void CompleteLevelWithIntermission(std::string _intermissionText);

    Routine IECompleteLevel(float _delay);
    Routine IECompleteLevelAndGoToPD(float _delay);
    Routine IECompleteLevelAndShowText(std::string _intermissionText);
    Routine IECompleteStory();

protected:
    // While its button shows, offers it to screen readers and the keyboard.
    void LateUpdate() override;
    // A card cut short by the window going away is no longer shown.
    void OnDisable() override { endingShown_ = false; }

private:
    void Setup();
    // The button goes (not clickable again) and the hands and `banner` leave.
    void LeaveResult(const Ref<Animator>& banner);
    Animator* ButtonAnimator() const;
    // A mid action that holds only a handle to this window.
    std::function<void()> LoadLevelAction();
    void LoadLevel();
    void LoadPD();
    int StoredMoney() const;

    int moneyAtStart_ = 0;  // the amount when the level began (the last Hide)
    bool endingShown_ = false;
    float endingSince_ = 0;  // game time the card came up
    TranslatedTexts banners_;  // the banners' own words
    bool bannersCollected_ = false;
};

}  // namespace mw
