/*
 * Runs the end of a level: shows the result, waits for the button, then hands over to what comes
 * next. `Show` prepares texts and listeners through `Setup`, and `IEShow` brings in banner, sound
 * and button in turn. A press goes to `CompleteLevel` or `Retry`, which send the window's parts
 * away and arrange a fade whose mid action asks the `LevelManager` to load. That mid action has to
 * be set before the fade is shown. `Hide` records the stored money, against which the next result
 * measures what was earned.
 */
#include "story/ScoreWindow.h"

#include <utility>

#include "platform/audio/Audio.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Engine.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/store/PreferenceStore.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "platform/services/Accessibility.h"
#include "story/SaveManager.h"
#include "ui/AccessibleButton.h"
#include "ui/ShownTexts.h"
#include "ui/StoryPause.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(ScoreWindow) {
    t.Field("reward", &ScoreWindow::reward);
    t.Field("isRight", &ScoreWindow::isRight);
    t.Field("startDelay", &ScoreWindow::startDelay);
    t.Field("anmtrHands", &ScoreWindow::anmtrHands);
    t.Field("btnNext", &ScoreWindow::btnNext);
    t.Field("anmtrNiceJob", &ScoreWindow::anmtrNiceJob);
    t.Field("goodGradient", &ScoreWindow::goodGradient);
    t.Field("badGradient", &ScoreWindow::badGradient);
    t.Field("anmtrFail", &ScoreWindow::anmtrFail);
    t.Field("confetti", &ScoreWindow::confetti);
    t.Field("endingTitle", &ScoreWindow::endingTitle);
    t.Field("endingText", &ScoreWindow::endingText);
    t.Field("endingSeconds", &ScoreWindow::endingSeconds);
    t.Field("endingTapAfter", &ScoreWindow::endingTapAfter);
    t.Field("winSound", &ScoreWindow::winSound);
    t.Field("loseSound", &ScoreWindow::loseSound);
    t.Field("pressSound", &ScoreWindow::pressSound);
}

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

// Without the cover the transition cannot run; say so rather than stall in silence.
FadeWindow* Fade(const GameObject& from) {
    FadeWindow* fade = UIManager::instance ? UIManager::instance->fadeWindow.get() : nullptr;
    if (!fade) Log::Error("ScoreWindow " + from.name + ": there is no fade window for the transition");
    return fade;
}

CurrencyCounter* MoneyCounter() {
    return UIManager::instance ? UIManager::instance->normalCurrencyCounter.get() : nullptr;
}

void SetBool(const Ref<Animator>& animator, const char* name, bool value) {
    if (Animator* a = animator.get()) a->SetBool(name, value);
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

Animator* ScoreWindow::ButtonAnimator() const {
    Button* b = btnNext.get();
    return b ? b->GetComponent<Animator>() : nullptr;
}

// `Setup` runs before the base class shows the window, so the button, captions and gradients
// already match `isRight` when it appears.
void ScoreWindow::Show(bool _useRoutine) {
    Audio::Get().StopMusic();
    Setup();
    Window::Show(_useRoutine);
}

void ScoreWindow::Hide(bool _useRoutine) {
    // Every way into a level passes here, so this is what the level began with.
    moneyAtStart_ = StoredMoney();
    Window::Hide(_useRoutine);
    SetActive(confetti, false);
    if (CurrencyCounter* c = MoneyCounter()) c->Hide(true);
}

// `isRight` must be set before this runs: it picks the confetti, banner, sound and spoken words.
// The window itself comes after `startDelay`, and the button 1.5 seconds after the banner.
Routine ScoreWindow::IEShow() {
    SetActive(confetti, isRight);
    co_await WaitSeconds{startDelay};
    co_await Window::IEShow();
    SetBool(anmtrHands, "isShown", true);
    SetBool(anmtrNiceJob, "isShown", isRight);
    SetBool(anmtrFail, "isShown", !isRight);
    Audio::Get().PlayEffect(isRight ? winSound : loseSound);
    Accessibility::Get().Announce(ResultWords());
    if (Trace::Enabled()) Trace::Emit("result", {{"text", ResultWords()}});
    co_await WaitSeconds{1.5f};
    // `LateUpdate` reads this same flag back, so the button is offered to screen readers and the
    // keyboard only from here on.
    if (Animator* a = ButtonAnimator()) a->SetBool("isShown", true);
    Accessibility::Get().Announce(Tr(ResultCaption()));
}

const char* ScoreWindow::ResultCaption() const { return isRight ? Shown("NEXT") : Shown("TRY AGAIN"); }

// Read without creating the entry: only the counter and payments write it.
int ScoreWindow::StoredMoney() const {
    CurrencyCounter* c = MoneyCounter();
    const Currency kind = c ? c->myCurrrency : Currency::Regular;
    return PreferenceStore::Current().GetInt(SaveManager::CurrencyKey(kind), 0);
}

std::string ScoreWindow::ResultWords() const {
    std::string words = Tr(isRight ? Shown("You won.") : Shown("You lost."));
    // The banner as the player reads it ("NICE JOB!", "BUSTED!").
    const Animator* banner = isRight ? anmtrNiceJob.get() : anmtrFail.get();
    if (const Text* t = banner ? banner->gameObject().GetComponentInChildren<Text>(true) : nullptr)
        if (!t->text.empty()) words += " " + t->text;
    // Wide: the two amounts may lie at opposite ends of the int range.
    const long long earned = static_cast<long long>(StoredMoney()) - moneyAtStart_;
    // A translation places the amount where its language puts it: "{n}".
    auto amount = [](std::string text, long long n) {
        // Just the first "{n}" is replaced, its 3 characters giving way to the digits; a text
        // without the mark is left as it is.
        const size_t at = text.find("{n}");
        return at == std::string::npos ? text : text.replace(at, 3, std::to_string(n));
    };
    // With 100 at the start and 250 now, 150 was earned; with 40 now, -60 is spoken as 60 paid. An
    // unchanged amount adds no sentence.
    if (earned > 0) words += " " + amount(Tr(Shown("You earned {n}.")), earned);
    else if (earned < 0) words += " " + amount(Tr(Shown("You paid {n}.")), -earned);
    return words;
}

bool ScoreWindow::IsLastLevel() const {
    const LevelManager* m = LevelManager::instance.get();
    const int count = m ? static_cast<int>(m->rootLevels.size()) : 0;
    // No manager or no levels gives false, which also keeps the modulo below from dividing by
    // zero.
    if (count == 0) return false;
    const int level = SaveManager::LoadCurrentLevel();
    // The saved level can grow past the list, so it is wrapped first: with 5 levels, 4 and 9 both
    // give 4, the last. Adding `count` brings a negative remainder into range: -1 gives -1 + 5 =
    // 4.
    return ((level % count) + count) % count == count - 1;
}

void ScoreWindow::LateUpdate() {
    if (endingShown_) AccessibleButton::OfferContinue(*this, nullptr);
    Animator* a = ButtonAnimator();
    Button* b = btnNext.get();
    if (a && b && a->GetBool("isShown")) AccessibleButton::OfferButton(*this, 0, Tr(ResultCaption()), *b);
}

void ScoreWindow::Setup() {
    SetActive(confetti, false);
    if (Button* b = btnNext.get()) {
        // `Setup` runs at each `Show`; without this the old listeners would stay and one press
        // would run several actions.
        b->onClick.RemoveAllListeners();
        // The listeners hold a handle and test it when pressed, so they do nothing if the window
        // is gone by then.
        Ref<ScoreWindow> self(this);
        if (isRight)
            b->onClick.AddListener([self] {
                if (ScoreWindow* w = self.get()) w->CompleteLevel();
            });
        else
            b->onClick.AddListener([self] {
                if (ScoreWindow* w = self.get()) w->Retry();
            });
        b->interactable = true;
        // The caption may sit on an object the button's animation keeps switched off.
        if (Text* caption = b->gameObject().GetComponentInChildren<Text>(true))
            caption->text = Tr(ResultCaption());
    }
    // The banners' own words, in the player's language.
    if (!bannersCollected_) {
        for (Animator* banner : {anmtrNiceJob.get(), anmtrFail.get()})
            if (banner) banners_.Collect(banner->gameObject());
        bannersCollected_ = true;
    }
    banners_.Show();
    SetActive(badGradient, !isRight);
    SetActive(goodGradient, isRight);
    SetBool(anmtrHands, "isRight", isRight);

    LevelManager* manager = LevelManager::instance.get();
    Level* level = manager ? manager->currentLevel.get() : nullptr;
    if (level && level->rootScriptableLevel && level->rootScriptableLevel->showCurrencyCounter)
        if (CurrencyCounter* c = MoneyCounter()) c->Show(true);
}

void ScoreWindow::LeaveResult(const Ref<Animator>& banner) {
    // Off at once, so a second press during the fade cannot start a second transition or advance
    // the level twice.
    if (Button* b = btnNext.get()) b->interactable = false;
    if (Animator* a = ButtonAnimator()) a->SetBool("isShown", false);
    SetBool(anmtrHands, "isShown", false);
    SetBool(banner, "isShown", false);
}

void ScoreWindow::CompleteLevel() {
    Audio::Get().PlayEffect(pressSound);
    LeaveResult(anmtrNiceJob);
    // Only a win saves the items; `Retry` leaves the stored inventory as it was.
    SaveManager::SaveInventory();
    Level* level = Level::instance.get();
    // The hub is tested first, so a last level with `goesToPD` shows no ending card. `IsLastLevel`
    // must be asked before a routine stores the next level, as it reads the saved number.
    if (level && level->rootScriptableLevel && level->rootScriptableLevel->goesToPD)
        StartCoroutine(IECompleteLevelAndGoToPD(0));
    else if (IsLastLevel() && !(endingTitle.empty() && endingText.empty()))
        StartCoroutine(IECompleteStory());
    else
        StartCoroutine(IECompleteLevel(0));
}

void ScoreWindow::Retry() {
    Audio::Get().PlayEffect(pressSound);
    LeaveResult(anmtrFail);
    FadeWindow* fade = Fade(gameObject());
    if (fade) {
        fade->SetFadeColor(kWhite);
        fade->midAction = LoadLevelAction();
    }
    Hide(true);
    if (fade) fade->Show(true);
}

void ScoreWindow::CompleteLevelWithIntermission(std::string _intermissionText) {
    // The transition text shows in silence, as a result does; the next level starts its own music.
    Audio::Get().StopMusic();
    StartCoroutine(IECompleteLevelAndShowText(std::move(_intermissionText)));
}

Routine ScoreWindow::IECompleteLevel(float _delay) {
    SaveManager::SaveCurrentLevel(SaveManager::NextLevel());
    co_await WaitSeconds{_delay};
    if (FadeWindow* fade = Fade(gameObject())) {
        fade->midAction = nullptr;
        // The fade window is shared, and an intermission may have left its text and 3 second hold
        // there; both are cleared for a plain white fade.
        fade->ChangeText("");
        fade->middleTime = 0;
        fade->SetFadeColor(kWhite);
        fade->midAction = LoadLevelAction();
        fade->Show(true);
    }
    Hide(true);
}

// Unlike the other completion routines, this one does not advance the saved level itself.
Routine ScoreWindow::IECompleteLevelAndGoToPD(float _delay) {
    co_await WaitSeconds{_delay};
    if (FadeWindow* fade = Fade(gameObject())) {
        Ref<ScoreWindow> self(this);
        fade->midAction = [self] {
            if (ScoreWindow* w = self.get()) w->LoadPD();
        };
        fade->SetFadeColor(kBlack);
        fade->middleTime = 3;
        fade->ChangeText(Shown("Meanwhile..."), kWhite);
        fade->Show(true);
    }
    Hide(true);
}

// Takes the text by value because it must live on in the routine across the wait below.
Routine ScoreWindow::IECompleteLevelAndShowText(std::string _intermissionText) {
    SaveManager::SaveCurrentLevel(SaveManager::NextLevel());
    co_await WaitSeconds{0.3f};
    if (FadeWindow* fade = Fade(gameObject())) {
        fade->midAction = LoadLevelAction();
        fade->SetFadeColor(kBlack);
        fade->middleTime = 3;
        fade->ChangeText(_intermissionText, kWhite);
        fade->Show(true);
    }
    Hide(true);
}

// As IECompleteLevel, with the ending card held on a black cover before the
// next pass through the story loads.
Routine ScoreWindow::IECompleteStory() {
    SaveManager::SaveCurrentLevel(SaveManager::NextLevel());
    co_await WaitSeconds{0};
    FadeWindow* fade = Fade(gameObject());
    if (!fade) {
        Hide(true);
        co_return;
    }
    // The first fade must only bring up the card, so any earlier mid action is removed; the
    // loading action is set for the second fade below.
    fade->midAction = nullptr;
    fade->SetFadeColor(kBlack);
    // Each part in the player's language before they are joined.
    const std::string title = Tr(endingTitle), epilogue = Tr(endingText);
    // The epilogue goes under the title when the cover has a place for it.
    if (fade->fadeSubText) {
        fade->ChangeText(endingTitle, kWhite);
        fade->ChangeSubText(endingText);
    } else {
        // Both parts are already translated here, hence the separate call. If either is empty,
        // joining them plainly leaves the other without stray blank lines.
        fade->ShowTranslatedText(title.empty() || epilogue.empty() ? title + epilogue : title + "\n\n" + epilogue, kWhite);
    }
    fade->Show(false);
    Hide(true);
    // Half the fade time passes before the card is announced and its clock starts, so
    // `endingSeconds` does not count that wait.
    co_await WaitSeconds{fade->fadeTime * 0.5f};
    Accessibility::Get().Announce(title.empty() || epilogue.empty() ? title + epilogue : title + ". " + epilogue);
    endingShown_ = true;
    endingSince_ = Time::time();
    // With the defaults 8 and 1, an advance request is not even asked for in the first second;
    // after that one ends the wait, and without any it ends at 8 seconds.
    co_await WaitUntil{[this] {
        const float shown = Time::time() - endingSince_;
        return shown >= endingSeconds || (shown >= endingTapAfter && StoryPause::AdvanceRequested());
    }};
    // Cleared before the last fade so that `LateUpdate` stops offering to continue.
    endingShown_ = false;
    if (FadeWindow* f = Fade(gameObject())) {
        f->middleTime = 0;
        f->midAction = LoadLevelAction();
        f->Show(true);
    }
}

std::function<void()> ScoreWindow::LoadLevelAction() {
    // The fade may run this after the window is gone; the handle then yields null and nothing
    // loads.
    Ref<ScoreWindow> self(this);
    return [self] {
        if (ScoreWindow* w = self.get()) w->LoadLevel();
    };
}

void ScoreWindow::LoadLevel() {
    if (LevelManager* m = LevelManager::instance.get()) m->LoadLevel();
    else Log::Error("ScoreWindow " + gameObject().name + ": there is no level manager to load the level");
}

void ScoreWindow::LoadPD() {
    Hide(true);
    if (LevelManager* m = LevelManager::instance.get()) m->LoadPD();
    else Log::Error("ScoreWindow " + gameObject().name + ": there is no level manager to load the hub");
}

}  // namespace mw
