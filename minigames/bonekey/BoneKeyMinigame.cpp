/*
 * Counts down the parts of the minigame and, once the last is removed, runs a closing sequence
 * that leads back into the story. RemoveAPart works on the shared instance, which OnEnable sets,
 * and starts IE_WaitForEnd there. That coroutine unpauses the level, hides the panel, reports a
 * decision and finally branches.
 */
#include "minigames/bonekey/BoneKeyMinigame.h"

#include "items/InteractableObject.h"
#include "platform/audio/Audio.h"
#include "platform/animation/Animator.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/MinigameHub.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(BoneKeyMinigame) {
    t.Field("partsCount", &BoneKeyMinigame::partsCount);
    t.Field("postBoneScriptable", &BoneKeyMinigame::postBoneScriptable);
    t.Field("doneSound", &BoneKeyMinigame::doneSound);
}

void BoneKeyMinigame::OnEnable() { instance = this; }

Animator* BoneKeyMinigame::Panel() const { return GetComponentInParent<Animator>(); }

void BoneKeyMinigame::RemoveAPart() {
    BoneKeyMinigame* m = instance.get();
    if (!m) return;
    const int before = m->partsCount;
    m->partsCount -= 1;
    // Tests the count from before the decrement, so only the step from 1 to 0 ends the game.
    // Starting at 3, the third call does; a further call takes the count to -1 and stops here.
    if (before != 1) return;
    Audio::Get().PlayEffect(m->doneSound);
    m->StartCoroutine(m->IE_WaitForEnd());
}

Routine BoneKeyMinigame::IE_WaitForEnd() {
    co_await WaitSeconds{kCloseDelay};
    if (UIManager::instance)
        if (GameplayWindow* hud = UIManager::instance->gameplayWindow.get())
            if (Animator* fade = hud->lightFade.get()) fade->SetBool("isShown", false);
    // The branch below is taken only by a level that no longer waits.
    LevelManager::SetPauseCurrentLevel(false);
    if (Animator* panel = Panel()) panel->SetBool("isShown", false);
    // Gives the animator a frame to act on isShown before the length of its state is read.
    co_await WaitFrame{};
    Animator* panel = Panel();
    // Without a panel the wait is 0 seconds and the sequence still goes on.
    co_await WaitSeconds{panel ? panel->GetCurrentStateLength(0) : 0.0f};

    // The decision may be counted on Level::instance, while the branch needs CurrentLevel, so an
    // event can be sent even when no branch follows.
    Level* counting = Level::instance.get();
    if (!counting) counting = InteractableObject::CurrentLevel();
    if (counting) {
        counting->noGivenItems += 1;
        PublisherAnalytics::Get().CustomEvent(Level::DecisionEventName(counting->noGivenItems, "_BoneKeyMinigame"),
                                              false, false);
    }
    Level* level = InteractableObject::CurrentLevel();
    if (!level) co_return;
    // Switches this object off too; nothing below waits, so the branch still runs.
    if (MinigameHub* hub = level->minigameHub.get()) hub->TurnOffAllMinigames();
    level->NextAnimationByDrag(0, postBoneScriptable);
}

}  // namespace mw
