/*
 * Runs the taser puzzle from the pieces' reports: it puts them at their starts, counts drops and
 * finishes the level step. Start dims the scene and sets up the batteries and the lid, which from
 * then on handle their own touches. Each accepted drop comes back through CompleteCondition, where
 * canUseLid, also read by the lid itself, divides the battery stage from the lid stage.
 */
#include "minigames/taser/TaserMinigame.h"

#include "minigames/taser/TaserBatteries.h"
#include "platform/audio/Audio.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(TaserMinigame) {
    t.Field("batteries", &TaserMinigame::batteries);
    t.Field("lid", &TaserMinigame::lid);
    t.Field("electricBuzz", &TaserMinigame::electricBuzz);
    t.Field("correctBatteries", &TaserMinigame::correctBatteries);
    t.Field("canUseLid", &TaserMinigame::canUseLid);
    t.Field("batterySound", &TaserMinigame::batterySound);
    t.Field("zapSound", &TaserMinigame::zapSound);
    t.Field("doneSound", &TaserMinigame::doneSound);
    t.Op("StartMinigame", &TaserMinigame::StartMinigame);
    t.Op("CompleteCondition", &TaserMinigame::CompleteCondition);
    t.Op("CompleteMinigame", &TaserMinigame::CompleteMinigame);
}

namespace {
// Quietly does nothing when the UI, its gameplay window or the fade animator is absent, so the
// minigame can run without them.
void SetLightFade(bool shown) {
    if (UIManager* ui = UIManager::instance.get())
        if (GameplayWindow* hud = ui->gameplayWindow.get())
            if (Animator* fade = hud->lightFade.get()) fade->SetBool("isShown", shown);
}

void SetUp(TaserBatteries* piece) {
    if (!piece) return;
    // Moved before Subscribe, which copies the current position into the follow target. The
    // piece's Awake must have run by now, as it fills startingPos.
    piece->transform().SetPosition(piece->startingPos);
    if (Collider2D* c = piece->GetComponent<Collider2D>()) c->SetEnabled(true);
    piece->Subscribe();
}
}  // namespace

void TaserMinigame::Start() {
    SetLightFade(true);
    StartMinigame();
}

void TaserMinigame::StartMinigame() {
    for (const Ref<TaserBatteries>& b : batteries) SetUp(b.get());
    SetUp(lid.get());
}

void TaserMinigame::CompleteCondition() {
    Audio::Get().PlayEffect(batterySound);
    correctBatteries += 1;
    // Tested before the count, so the drop that unlocks the lid does not also win. With two
    // batteries, the first call makes the count 1, the second makes it 2 and unlocks the lid, and
    // the third, the lid's own, completes the minigame.
    if (canUseLid) {
        CompleteMinigame();
    } else if (correctBatteries >= static_cast<int>(batteries.size())) {
        canUseLid = true;
    }
}

void TaserMinigame::CompleteMinigame() {
    SetLightFade(false);
    if (GameObject* buzz = electricBuzz.get()) buzz->SetActive(true);
    Audio::Get().PlayEffect(zapSound);
    Audio::Get().PlayEffect(doneSound);
    LevelManager::SetPauseCurrentLevel(false);
    // The event is named after the live level's counter; without one there is nothing to count.
    if (Level* l = Level::instance.get()) {
        // Raised before the name is built, so the event carries the new number: a counter at 3
        // reports as 4.
        l->noGivenItems += 1;
        PublisherAnalytics::Get().CustomEvent(Level::DecisionEventName(l->noGivenItems, "_TaserMinigame"), false,
                                              false);
    }
}

}  // namespace mw
