/*
 * Turns a tap on a scene object into an owned item and counts it towards the pickups its level
 * waits for. Real presses and the screen reader's action both enter through OnPointerDown, with
 * interactable as the gate. AddToInventory clears that flag, so a second press does nothing.
 * AddToInventory, Hide and ActivateAnimation are also registered as operations and do not test the
 * flag themselves.
 */
#include "items/ItemPickUp.h"

#include "characters/Character.h"
#include "feedback/VibrationManager.h"
#include "items/Inventory.h"
#include "platform/audio/Audio.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/Collider2D.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "ui/AccessibleButton.h"

namespace mw {

MW_DEFINE_COMPONENT(ItemPickUp) {
    t.Field("item", &ItemPickUp::item);
    t.Field("spriteRenderer", &ItemPickUp::spriteRenderer);
    t.Field("interactable", &ItemPickUp::interactable);
    t.Field("hideWhenPicked", &ItemPickUp::hideWhenPicked);
    t.Field("pickupSound", &ItemPickUp::pickupSound);
    t.Op("AddToInventory", &ItemPickUp::AddToInventory);
    t.Op("Hide", &ItemPickUp::Hide);
    t.Op("ActivateAnimation", &ItemPickUp::ActivateAnimation);
}

Level* ItemPickUp::CurrentLevel() { return LevelManager::LiveLevel(); }

void ItemPickUp::Awake() {
    // The item's icon replaces the template's sprite only when both a renderer and an item are
    // set.
    if (SpriteRenderer* r = spriteRenderer.get())
        if (item) r->sprite = item->icon;
}

void ItemPickUp::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    if (Level* l = CurrentLevel())
        if (Character* mc = l->mainCharacter.get()) mc->currentGOInHand = &gameObject();
    AddToInventory();
    DisableCollider();
    if (Animator* a = GetComponent<Animator>()) a->SetTrigger("Boing");
    if (hideWhenPicked) Hide();
}

void ItemPickUp::AddToInventory() {
    if (VibrationManager* v = VibrationManager::Instance.get())
        v->StartCoroutine(v->TriggerVibration(0.15f, 2, HapticTypes::LightImpact));
    Audio::Get().PlayEffect(pickupSound);
    // A missing item or inventory does not end the method: the pickup still counts below, so the
    // level is not left waiting for it.
    if (!item) {
        Log::Error("ItemPickUp on " + gameObject().name + ": no item to take");
    } else if (Inventory* inv = Inventory::Current()) {
        inv->AddInventoryItem(item, &transform(), false, false);
    }
    interactable = false;
    if (Level* l = CurrentLevel()) {
        l->noPickedUpItems += 1;
        // With noItemsToPickup at 2, the first pickup leaves paused alone and the second clears
        // it. Without a root record the need is 0, so the first pickup already clears it.
        const int needed = l->rootScriptableLevel ? l->rootScriptableLevel->noItemsToPickup : 0;
        if (l->noPickedUpItems >= needed) l->paused = false;
    }
}

void ItemPickUp::Hide() {
    if (Animator* a = GetComponent<Animator>()) a->SetBool("isShown", false);
    // Taps stop also without a controller: a hidden pickup must not be taken.
    interactable = false;
}

void ItemPickUp::ActivateAnimation() {
    if (Animator* a = GetComponent<Animator>()) a->SetBool("isActive", true);
}

void ItemPickUp::DisableCollider() {
    // Switches off each 2D collider on the object, since one left on could still catch presses.
    for (Collider2D* c : gameObject().GetComponents<Collider2D>()) c->SetEnabled(false);
}

void ItemPickUp::Branch(int _next, const ScriptableLevel* _level) {
    if (Level* l = CurrentLevel()) l->NextAnimationByDrag(_next, _level);
}

void ItemPickUp::LateUpdate() {
    Collider2D* c = GetComponent<Collider2D>();
    Shape2D shape;
    // DisableCollider and the cleared flag both end the offer after a pickup.
    if (!interactable || !c || !c->isActiveAndEnabled() || !c->WorldShape(shape)) return;
    // The action may run after the object is gone or already taken, hence the Ref and the second
    // test of interactable.
    Ref<ItemPickUp> self(this);
    AccessibleButton::OfferAction(*this, 0, "Pick up " + (item ? item->itemName : gameObject().name),
                                  AccessibleButton::LayoutRectAt({shape.centre.x, shape.centre.y, 0}, 200), [self] {
                                      if (ItemPickUp* p = self.get(); p && p->interactable)
                                          p->OnPointerDown(PointerEventData{});
                                  });
}

}  // namespace mw
