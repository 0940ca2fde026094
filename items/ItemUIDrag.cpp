// The slot's side of dragging: the dragged copy lives at the scene root at
// scale 0, and is put on the slot at full scale while the player drags it.
#include "items/ItemDraggable.h"
#include "items/ItemUI.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/log/Log.h"
#include "story/StoryRecords.h"

namespace mw {

namespace {
constexpr Vec3 kHidden{0, 0, 0};

// The world point under the slot, on the plane z = 0.
Vec3 SlotPoint(const ItemUI& slot) {
    const RectTransform* rt = slot.GetComponent<RectTransform>();
    Vec3 p = rt ? rt->WorldPosition() : slot.transform().position();
    return {p.x, p.y, 0};
}
}  // namespace

void ItemUI::SpawnDraggable() {
    if (!draggableTemplate) return;  // an item that is never dragged
    // One dragged object per slot, also if spawned again.
    if (ItemDraggable* old = draggable.get()) gameObject().scene().Destroy(&old->gameObject());
    draggable.Reset();
    GameObject* spawned = Instantiate(*draggableTemplate, SlotPoint(*this), Quat::Identity());
    if (!spawned) return;
    ItemDraggable* d = spawned->GetComponent<ItemDraggable>();
    if (!d) {
        Log::Error(draggableTemplate->file + ": template " + draggableTemplate->id +
                   " has no ItemDraggable on its root, so it cannot be dragged");
        gameObject().scene().Destroy(spawned);
        return;
    }
    d->mySpawner = this;
    if (SpriteRenderer* r = d->spriteRenderer.get()) r->sprite = scriptableItem ? scriptableItem->icon : nullptr;
    spawned->transform().localScale = kHidden;
    draggable = d;
}

void ItemUI::ShowDraggable() {
    ItemDraggable* d = draggable.get();
    if (!d) return;
    d->Subscribe();
    d->canInteract = true;
    willDisable = false;
    d->transform().SetPosition(SlotPoint(*this));
    if (Animator* a = anmtr.get()) a->SetBool("isShown", true);
    if (Image* i = icon.get()) i->raycastTarget = false;
    d->transform().localScale = Vec3::One();
}

void ItemUI::HideDraggable() {
    if (Image* i = icon.get()) i->raycastTarget = true;
    if (ItemDraggable* d = draggable.get()) {
        d->transform().localScale = kHidden;
        d->interacted = false;
    }
}

void ItemUI::Disable() {
    if (willDisable) gameObject().SetActive(false);
}

void ItemUI::OnEnable() { HideDraggable(); }

void ItemUI::OnDestroy() {
    if (ItemDraggable* d = draggable.get()) gameObject().scene().Destroy(&d->gameObject());
}

}  // namespace mw
