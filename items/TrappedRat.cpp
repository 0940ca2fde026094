/*
 * Chooses what a tap on the rat does from two flags in conditions, indexed by ratConditions.
 * Without permission the tap branches to cantFreeRat; with it, the first tap frees the rat and
 * later ones return quietly. The methods here that index the flags call EnsureConditions first.
 */
#include "items/TrappedRat.h"

#include "platform/i18n/Strings.h"
#include "platform/services/Accessibility.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"

namespace mw {

MW_DEFINE_COMPONENT(TrappedRat) {
    t.Field("cantFreeRat", &TrappedRat::cantFreeRat);
    t.Field("boneMeal", &TrappedRat::boneMeal);
    t.Field("foodAnim", &TrappedRat::foodAnim);
    t.Field("freedAnnouncement", &TrappedRat::freedAnnouncement);
    t.Op("SetCanFreeRat", &TrappedRat::SetCanFreeRatInt);
}

// Only appends what is missing, so repeated calls leave flags already set untouched.
void TrappedRat::EnsureConditions() {
    while (conditions.size() < kRatConditionCount) conditions.push_back(false);
}

void TrappedRat::OnEnable() {
    EnsureConditions();
    // Both flags start over on each enable: the rat is trapped again and may not be freed yet.
    conditions[canFreeRat] = false;
    conditions[isRatFree] = false;
}

void TrappedRat::SetCanFreeRat(bool _value) {
    // May come before the rat was first enabled: the flags are not there yet.
    EnsureConditions();
    conditions[canFreeRat] = _value;
}

void TrappedRat::OnPointerDown(const PointerEventData&) {
    if (!canInteract || !canTriggerDialogue) return;
    RestartCooldown();
    EnsureConditions();
    // A freed rat takes the tap silently: nothing happens.
    if (conditions[canFreeRat] && conditions[isRatFree]) return;
    PlayTapSound();
    if (!conditions[canFreeRat]) {
        Branch(0, cantFreeRat);
        return;
    }

    Branch(1, boneMeal);
    if (Level* l = CurrentLevel()) {
        // Raised before the name is built, so the event carries the new count.
        l->noGivenItems += 1;
        PublisherAnalytics::Get().CustomEvent(Level::DecisionEventName(l->noGivenItems, "_Rat"), false, false);
    }
    if (Animator* a = GetComponent<Animator>()) a->SetBool("isActive", false);
    if (Animator* a = foodAnim.get()) a->SetBool("isActive", false);
    // From here StillActs returns false.
    conditions[isRatFree] = true;
    Accessibility::Get().Announce(Tr(freedAnnouncement));
}

}  // namespace mw
