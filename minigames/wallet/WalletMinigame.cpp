/*
 * Hands the touch from one bill to the next and closes the wallet after the last. Enabling the
 * object shows the panel and, after a delay, StartMinigame resets the bills and subscribes the one
 * at currentBill. A taken bill calls GoToNextBill, which advances that index and either subscribes
 * the next bill or completes the minigame. Bills subscribe themselves again after a failed pull,
 * so this class acts only when one is taken.
 */
#include "minigames/wallet/WalletMinigame.h"

#include "feedback/RewardParticles2D.h"
#include "minigames/wallet/WalletBill.h"
#include "platform/audio/Audio.h"
#include "platform/animation/Animator.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "ui/Reminder.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(WalletMinigame) {
    t.Field("bills", &WalletMinigame::bills);
    t.Field("currentBill", &WalletMinigame::currentBill);
    t.Field("particleEmmiter", &WalletMinigame::particleEmmiter);
    t.Field("reminder", &WalletMinigame::reminder);
    t.Field("billSound", &WalletMinigame::billSound);
    t.Field("doneSound", &WalletMinigame::doneSound);
    t.Op("StartMinigame", &WalletMinigame::StartMinigame);
    t.Op("GoToNextBill", &WalletMinigame::GoToNextBill);
    t.Op("CompleteMinigame", &WalletMinigame::CompleteMinigame);
}

namespace {
void SetLightFade(bool shown) {
    if (UIManager* ui = UIManager::instance.get())
        if (GameplayWindow* hud = ui->gameplayWindow.get())
            if (Animator* fade = hud->lightFade.get()) fade->SetBool("isShown", shown);
}

// Null without a UI or without a counter, so callers must test the result.
CurrencyCounter* Counter() {
    UIManager* ui = UIManager::instance.get();
    return ui ? ui->normalCurrencyCounter.get() : nullptr;
}
}  // namespace

void WalletMinigame::Start() {
    SetLightFade(true);
    if (RewardParticles2D* fx = particleEmmiter.get()) {
        CurrencyCounter* counter = Counter();
        Text* text = counter ? counter->txtCurrency.get() : nullptr;
        // Particles fly to the amount shown on the counter; without that text the target is
        // cleared.
        fx->target = text ? &text->gameObject() : nullptr;
    }
}

void WalletMinigame::OnEnable() {
    if (Animator* panel = Panel()) panel->SetBool("isShown", true);
    // Runs on each enable, so switching the object off and on replays the delay and the set-up,
    // with currentBill kept.
    StartCoroutine(DelayStart());
}

Routine WalletMinigame::DelayStart() {
    co_await WaitSeconds{kStartDelay};
    StartMinigame();
}

void WalletMinigame::StartMinigame() {
    if (CurrencyCounter* counter = Counter())
        if (Animator* a = counter->anmtrWindow.get()) a->SetBool("isShown", true);
    for (const Ref<WalletBill>& b : bills) {
        WalletBill* bill = b.get();
        if (!bill) continue;
        bill->transform().localPosition = bill->startingPos;
        // Even the current bill is unsubscribed first: Subscribe returns at once for a bill
        // already listening and would keep a follow target from before the reset.
        bill->Unsubscribe();
    }
    // An index outside the list leaves all the bills waiting.
    if (currentBill >= 0 && currentBill < static_cast<int>(bills.size()))
        if (WalletBill* bill = bills[currentBill].get()) bill->Subscribe();
}

void WalletMinigame::GoToNextBill() {
    currentBill += 1;
    Audio::Get().PlayEffect(billSound);
    if (RewardParticles2D* fx = particleEmmiter.get()) fx->Emit();
    if (Reminder* r = reminder.get()) r->StopReminder();
    // With two bills, the first call moves the index from 0 to 1 and goes on, the second makes it
    // 2 and completes. The cast matters for a negative index, which would turn into a huge
    // unsigned number and end the game at once.
    if (currentBill >= static_cast<int>(bills.size())) {
        CompleteMinigame();
        return;
    }
    if (currentBill >= 0)
        if (WalletBill* bill = bills[currentBill].get()) bill->Subscribe();
    // Started afresh for each following bill; the completing call returns earlier and leaves the
    // reminder stopped.
    if (Reminder* r = reminder.get()) r->StartReminder();
}

void WalletMinigame::CompleteMinigame() {
    Audio::Get().PlayEffect(doneSound);
    SetLightFade(false);
    if (Animator* panel = Panel()) panel->SetBool("isShown", false);
    // The event is named after the live level's counter; without one there is nothing to count.
    if (Level* l = Level::instance.get()) {
        // Counted before naming, so the event bears the number after this step.
        l->noGivenItems += 1;
        PublisherAnalytics::Get().CustomEvent(Level::DecisionEventName(l->noGivenItems, "_WalletMinigame"), false,
                                              false);
    }
    LevelManager::SetPauseCurrentLevel(false);
}

}  // namespace mw
