/*
 * Collects digits into currentAnswer, judges them in PressUnlock and reports the result to the
 * door lock. A short code starts a blinking routine that the next key stops; a full one locks the
 * keys and plays ShowWin or ShowError. Both end in CloseMinigame, which restores the light, hides
 * the panel, calls DoorLock::ShowAnswer and has the hub switch the minigames off. The blink
 * rewrites the display every frame, which is why typing and judging call StopIncomplete first.
 */
#include "minigames/doorlock/LockMinigame.h"

#include <algorithm>
#include <cmath>

#include "feedback/VibrationManager.h"
#include "minigames/doorlock/DoorLock.h"
#include "platform/audio/Audio.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"
#include "story/MinigameHub.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(LockMinigame) {
    t.Field("resultScreen", &LockMinigame::resultScreen);
    t.Field("rightAnswer", &LockMinigame::rightAnswer);
    t.Field("doorLock", &LockMinigame::doorLock);
    t.Field("keySound", &LockMinigame::keySound);
    t.Field("wrongSound", &LockMinigame::wrongSound);
    t.Field("openSound", &LockMinigame::openSound);
    t.Op("Initialize", &LockMinigame::Initialize);
    t.Op("AddNumber", &LockMinigame::AddNumber);
    t.Op("PressUnlock", &LockMinigame::PressUnlock);
    t.Op("ShowWin", &LockMinigame::ShowWin);
    // ShowError is overloaded; the cast picks the form without arguments.
    t.Op("ShowError", static_cast<void (LockMinigame::*)()>(&LockMinigame::ShowError));
}

namespace {

constexpr float kWinShowSeconds = 1.5f;
constexpr float kErrorMaxTime = 1.5f;
constexpr float kErrorSectionTime = 0.25f;

void SetLightFade(bool _shown) {
    if (!UIManager::instance) return;
    if (GameplayWindow* hud = UIManager::instance->gameplayWindow.get())
        if (Animator* fade = hud->lightFade.get()) fade->SetBool("isShown", _shown);
}

Level* LiveLevel() { return InteractableObject::CurrentLevel(); }

// The level whose counter names decision events.
Level* CountingLevel() {
    if (Level* l = Level::instance.get()) return l;
    return LiveLevel();
}

}  // namespace

void LockMinigame::OnEnable() {
    Initialize();
    // Undoes the switch-off in Initialize. DoorLock::OnPointerDown calls Initialize once more to
    // have the collider off.
    SetLockCollider(true);
}

void LockMinigame::Initialize() {
    // Must come before the underscores are written: stopping a blink redraws the digits typed so
    // far, which would cover the empty places.
    StopIncomplete();
    if (Text* t = resultScreen.get()) {
        t->text.assign(rightAnswer.size(), '_');
        t->color = kTypingColor;
    }
    currentAnswer.clear();
    canPressButtons = true;
    SetLockCollider(false);
}

void LockMinigame::SetLockCollider(bool _on) {
    if (DoorLock* lock = doorLock.get()) lock->SetColliderEnabled(_on);
}

void LockMinigame::AddNumber(int _numberToAdd) {
    Audio::Get().PlayEffect(keySound);
    StopIncomplete();
    const std::string digit = std::to_string(_numberToAdd);
    // With four places, a 7 typed after 12 gives 127; typed after 1234 it replaces the last digit
    // and gives 1237.
    if (currentAnswer.size() < rightAnswer.size()) currentAnswer += digit;
    else if (!currentAnswer.empty()) currentAnswer.replace(currentAnswer.size() - 1, 1, digit);
    RefreshDisplay();
}

void LockMinigame::RefreshDisplay() {
    Text* t = resultScreen.get();
    if (!t) return;
    t->text = currentAnswer;
    if (t->text.size() < rightAnswer.size()) t->text.append(rightAnswer.size() - t->text.size(), '_');
}

void LockMinigame::PressUnlock() {
    Audio::Get().PlayEffect(keySound);
    if (currentAnswer.size() < rightAnswer.size()) {
        ShowIncomplete();
        return;
    }
    StopIncomplete();
    // LockMinigameButton reads this flag, while AddNumber and PressUnlock do not, so a direct call
    // to them still goes through.
    canPressButtons = false;

    const char* suffix = "_LockMinigameFail";
    if (CheckAnswer()) {
        resultAction = &LockMinigame::ShowWin;
        suffix = "_LockMinigameWin";
    } else {
        resultAction = static_cast<ResultAction>(&LockMinigame::ShowError);
    }
    // A failed code is reported under the current count; only a win raises it first.
    if (Level* l = CountingLevel()) {
        if (resultAction == &LockMinigame::ShowWin) l->noGivenItems += 1;
        PublisherAnalytics::Get().CustomEvent(Level::DecisionEventName(l->noGivenItems, suffix), false, false);
    }
    // The lock's collider is live again from here, though DoorLock still checks canInteract and
    // IsSolved before it opens.
    SetLockCollider(true);
    (this->*resultAction)();
}

void LockMinigame::ShowIncomplete() {
    StopIncomplete();
    if (VibrationManager* v = VibrationManager::Instance.get())
        v->StartCoroutine(v->TriggerVibration(0, 1, HapticTypes::Warning));
    showingIncomplete_ = true;
    incomplete_ = StartCoroutine(IE_ShowIncomplete());
}

void LockMinigame::StopIncomplete() {
    if (!showingIncomplete_) return;
    StopCoroutine(incomplete_);
    showingIncomplete_ = false;
    if (Text* t = resultScreen.get()) t->color = kTypingColor;
    RefreshDisplay();
}

Routine LockMinigame::IE_ShowIncomplete() {
    std::string missing = currentAnswer;
    std::string blank = currentAnswer;
    missing.append(rightAnswer.size() - currentAnswer.size(), '?');
    blank.append(rightAnswer.size() - currentAnswer.size(), ' ');
    if (Text* t = resultScreen.get()) t->color = kIncompleteColor;
    const float section = kIncompleteSeconds / 6;
    float t = 0;
    while (t < kIncompleteSeconds) {
        // Sections last 0.125 seconds: the question marks show in sections 0, 2 and 4, the blanks
        // in 1, 3 and 5.
        const bool on = static_cast<long long>(std::floor(t / section)) % 2 == 0;
        if (Text* screen = resultScreen.get()) screen->text = on ? missing : blank;
        co_await WaitFrame{};
        t += Time::deltaTime();
    }
    // Ending by itself, the routine clears the flag so that StopIncomplete does not try to stop it
    // later.
    showingIncomplete_ = false;
    if (Text* screen = resultScreen.get()) screen->color = kTypingColor;
    RefreshDisplay();
}

void LockMinigame::ShowWin() {
    Audio::Get().PlayEffect(openSound);
    StartCoroutine(IE_ShowWin());
}

void LockMinigame::ShowError() { ShowError(kErrorMaxTime, kErrorSectionTime); }

void LockMinigame::ShowError(float _maxTime, float _sectionTime) {
    Audio::Get().PlayEffect(wrongSound);
    StartCoroutine(IE_ShowError(_maxTime, _sectionTime));
}

Routine LockMinigame::IE_ShowWin() {
    if (Text* t = resultScreen.get()) t->text = ":D";
    co_await WaitSeconds{kWinShowSeconds};
    CloseMinigame(true);
}

Routine LockMinigame::IE_ShowError(float _maxTime, float _sectionTime) {
    if (Text* t = resultScreen.get()) t->color = kErrorColor;
    co_await WaitFrame{};
    float t = 0;
    while (t <= _maxTime) {
        // A section of no length would divide by zero: the face just stays.
        const bool face = _sectionTime <= 0 || static_cast<long long>(std::floor(t / _sectionTime)) % 2 == 0;
        if (Text* screen = resultScreen.get()) screen->text = face ? ":C" : "";
        co_await WaitFrame{};
        // The clamp makes t land exactly on the limit for one last frame, and the extra 1 then
        // ends the loop. With 1.5 and 0.25 that frame is section 6, an even one, so the face is
        // what stays on the display.
        if (t == _maxTime) t += 1;
        else t = std::min(_maxTime, t + Time::deltaTime());
    }
    CloseMinigame(false);
}

Animator* LockMinigame::Panel() const { return GetComponentInParent<Animator>(); }

void LockMinigame::CloseMinigame(bool _answer) {
    SetLightFade(false);
    if (Animator* panel = Panel()) panel->SetBool("isShown", false);
    // The lock waits its second in a routine of its own while the panel is closing.
    if (DoorLock* lock = doorLock.get()) lock->ShowAnswer(_answer);
    StartCoroutine(IE_DeactivateMinigame());
}

Routine LockMinigame::IE_DeactivateMinigame() {
    // Gives the controller a frame to take in isShown before its state's length is read. Without a
    // panel the length counts as 0.
    co_await WaitFrame{};
    Animator* panel = Panel();
    co_await WaitSeconds{panel ? panel->GetCurrentStateLength(0) : 0.0f};
    if (Level* l = LiveLevel())
        if (MinigameHub* hub = l->minigameHub.get()) hub->TurnOffAllMinigames();
}

}  // namespace mw
