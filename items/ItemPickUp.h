#pragma once
// A scene object the player taps to take its item into the inventory. Taps
// come as pointer presses on the object's 2D collider; the object also
// carries an animation controller ("Boing", "isShown", "isActive").
#include "platform/audio/SoundEffect.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "story/StoryRecords.h"

namespace mw {

class Level;

class ItemPickUp : public Component {
    MW_COMPONENT(ItemPickUp, Component)
public:
    const ScriptableItem* item = nullptr;
    Ref<SpriteRenderer> spriteRenderer;  // may be empty: the template's look stays
    bool interactable = false;           // taps are ignored while false
    bool hideWhenPicked = false;
    const SoundEffect* pickupSound = nullptr;  // as the item goes into the inventory

    // The base tap: hand, inventory, collider off, "Boing", maybe hide.
    void OnPointerDown(const PointerEventData& _data) override;

    // Haptics, the inventory slot, and the level's pickup count, which
    // releases a level waiting for its pickups.
    void AddToInventory();
    void Hide();
    void ActivateAnimation();

    // The live level: the loader's current one, else the last started one.
    static Level* CurrentLevel();

protected:
    void Awake() override;
    // Offers the tap to a screen reader while a tap would take the item and
    // the item shows.
    void LateUpdate() override;

    void DisableCollider();
    // NextAnimationByDrag of the current level.
    static void Branch(int _next, const ScriptableLevel* _level);
};

}  // namespace mw
