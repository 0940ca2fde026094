#pragma once
// One slot of the inventory bar: shows an item's icon and name, and owns the
// world-space copy of the item that the player drags. For screen readers
// and the keyboard the slot is a button: pressing it lists the item's
// targets as "Give <item> to <name>", and pressing one of those drags the
// item onto that target and lets go, as a finger would.
#include "platform/animation/Animator.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Component.h"

namespace mw {

class Collider2D;
class ItemDraggable;
class ScriptableItem;
class Template;

class ItemUI : public Component {
    MW_COMPONENT(ItemUI, Component)
public:
    const ScriptableItem* scriptableItem = nullptr;
    Ref<Image> icon;  // also takes the presses that start a drag
    Ref<Text> txtName;
    Ref<Animator> anmtr;  // bool "isShown"
    const Template* draggableTemplate = nullptr;
    Ref<ItemDraggable> draggable;  // spawned for this slot; empty until then
    bool willDisable = false;      // driven by the slot template

    // Shows the item; a loaded slot appears at once instead of animating in.
    void Initialize(bool isLoaded);
    // The dragged copy goes with the slot. Safe to call again in the same frame.
    void Destroy();

    // Drag operations. A press on the slot calls ShowDraggable;
    // the slot template calls Disable.
    void SpawnDraggable();
    void ShowDraggable();
    void HideDraggable();
    void Disable();

    // Drags the item onto `target` and lets go there, as a finger would.
    void GiveTo(Collider2D& target);
    bool listingTargets() const { return listingTargets_; }

protected:
    void LateUpdate() override;
    void OnEnable() override;
    // Also when the slot goes some other way than Destroy.
    void OnDestroy() override;

private:
    bool listingTargets_ = false;
};

}  // namespace mw
