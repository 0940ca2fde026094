/*
 * Opens the keypad on a tap and later carries out its verdict. OnEnable finds the LockMinigame
 * under the panel and hands it a reference back to this lock; OnPointerDown dims the scene and
 * starts the keypad. When the keypad closes it calls ShowAnswer, whose routine shows the result
 * and then either resets the display or solves the lock. A solved lock takes no more taps until it
 * is enabled again, which clears the flag.
 */
#include "minigames/doorlock/DoorLock.h"

#include "minigames/doorlock/LockMinigame.h"
#include "platform/log/Log.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"
#include "story/MinigameHub.h"
#include "ui/AccessibleButton.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(DoorLock) {
    t.Field("lockMinigameParent", &DoorLock::lockMinigameParent);
    t.Field("lockDigits", &DoorLock::lockDigits);
    t.Field("lightBulb", &DoorLock::lightBulb);
    t.Field("neutralIcon", &DoorLock::neutralIcon);
    t.Field("correctIcon", &DoorLock::correctIcon);
    t.Field("wrongIcon", &DoorLock::wrongIcon);
}

namespace {

void SetLightFade(bool _shown) {
    if (!UIManager::instance) return;
    if (GameplayWindow* hud = UIManager::instance->gameplayWindow.get())
        if (Animator* fade = hud->lightFade.get()) fade->SetBool("isShown", _shown);
}

// The level whose counter names decision events.
Level* CountingLevel() {
    // The keypad chooses its level in the same order, so both count on the same one.
    if (Level* l = Level::instance.get()) return l;
    return InteractableObject::CurrentLevel();
}

}  // namespace

LockMinigame* DoorLock::keypad() const { return lockMinigame.get(); }

void DoorLock::SetColliderEnabled(bool _on) {
    if (BoxCollider2D* c = GetComponent<BoxCollider2D>()) c->SetEnabled(_on);
}

void DoorLock::OnEnable() {
    while (conditions.empty()) conditions.push_back(false);
    // Only reported: a lock without an action can still be solved, as IE_ShowAnswer checks before
    // it invokes one.
    if (actions.empty()) Log::Error(kNoActionError);
    conditions[0] = false;

    // Cleared first, so that a panel without a child does not leave the keypad of an earlier
    // enabling in place.
    lockMinigame = nullptr;
    if (Animator* panel = lockMinigameParent.get()) {
        GameObject& o = panel->gameObject();
        if (o.childCount() > 0) lockMinigame = o.child(0)->GetComponent<LockMinigame>();
    }
    if (LockMinigame* k = lockMinigame.get()) k->doorLock = this;
}

void DoorLock::OnPointerDown(const PointerEventData&) {
    if (!canInteract || IsSolved()) return;
    PlayTapSound();
    SetLightFade(true);
    Level* level = CurrentLevel();
    // Enabling the keypad runs its Initialize and switches this collider on.
    if (level) level->ActivateMinigame(0);
    if (Animator* panel = lockMinigameParent.get()) panel->SetBool("isShown", true);
    // Again, so that the collider stays off while the keypad is open.
    if (LockMinigame* k = lockMinigame.get()) k->Initialize();
    // Comes after the keypad is ready; IE_ShowAnswer turns the interactables back on.
    if (level) level->SetAllInteractiveness(false);
}

void DoorLock::LateUpdate() {
    if (!canInteract || IsSolved()) return;
    BoxCollider2D* c = GetComponent<BoxCollider2D>();
    if (!c || !c->isActiveAndEnabled()) return;
    Ref<DoorLock> self(this);
    AccessibleButton::OfferAction(*this, 0, "Door lock", AccessibleButton::LayoutRectAt(transform().position(), 200),
                                  [self] {
                                      if (DoorLock* d = self.get()) d->OnPointerDown(PointerEventData{});
                                  });
}

void DoorLock::ShowAnswer(bool _isCorrect) { StartCoroutine(IE_ShowAnswer(_isCorrect)); }

Routine DoorLock::IE_ShowAnswer(bool _isCorrect) {
    if (SpriteRenderer* r = lockDigits.get()) r->sprite = _isCorrect ? correctIcon : wrongIcon;
    co_await WaitSeconds{1};
    // Given back for both answers, since a wrong code must leave the scene playable for another
    // try.
    if (Level* l = CurrentLevel()) l->SetAllInteractiveness(true);
    if (!_isCorrect) {
        if (SpriteRenderer* r = lockDigits.get()) r->sprite = neutralIcon;
        co_return;
    }
    while (conditions.empty()) conditions.push_back(false);
    // Set before the level branches and the action runs, so both already find IsSolved true.
    conditions[0] = true;
    if (Animator* a = GetComponent<Animator>()) a->SetBool("isActive", false);
    if (Animator* a = lightBulb.get()) a->SetBool("isActive", false);
    if (Level* l = CurrentLevel()) l->NextAnimationByDrag(1, l->rootScriptableLevel);
    if (Level* l = CountingLevel()) {
        // A right code has already raised the counter in PressUnlock. Starting from 4, the
        // keypad's event takes 5 and this one 6, if nothing else counts in between.
        l->noGivenItems += 1;
        PublisherAnalytics::Get().CustomEvent(Level::DecisionEventName(l->noGivenItems, "_DoorLockMinigame"), false,
                                              false);
    }
    if (!actions.empty()) actions[0].Invoke();
}

}  // namespace mw
