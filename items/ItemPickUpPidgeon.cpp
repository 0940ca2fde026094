/*
 * A tap stores the dove and then starts its two flight animations; hiding the inventory bar is a
 * separate, delayed routine.
 */
#include "items/ItemPickUpPidgeon.h"

#include "platform/animation/Animator.h"
#include "story/Level.h"

namespace mw {

MW_DEFINE_COMPONENT(ItemPickUpPidgeon) { t.Op("HideInventory", &ItemPickUpPidgeon::StartHideInventory); }

void ItemPickUpPidgeon::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    AddToInventory();
    DisableCollider();
    // With this cleared, a second tap stops at the guard and cannot add the dove twice.
    interactable = false;
    if (Animator* a = GetComponent<Animator>()) {
        a->Play("Dove_Flying", 0);
        a->Play("Dove_FlyAway", 2);
    }
}

Routine ItemPickUpPidgeon::HideInventory() {
    co_await WaitSeconds{2.0f};
    if (Level* l = CurrentLevel()) l->ToggleInventory(0);
}

void ItemPickUpPidgeon::StartHideInventory() { StartCoroutine(HideInventory()); }

}  // namespace mw
