#include "items/ItemUI.h"

#include "items/ItemDraggable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "story/StoryRecords.h"

namespace mw {

MW_DEFINE_COMPONENT(ItemUI) {
    t.Field("scriptableItem", &ItemUI::scriptableItem);
    t.Field("icon", &ItemUI::icon);
    t.Field("txtName", &ItemUI::txtName);
    t.Field("anmtr", &ItemUI::anmtr);
    t.Field("draggableTemplate", &ItemUI::draggableTemplate);
    t.Field("draggable", &ItemUI::draggable);
    t.Field("willDisable", &ItemUI::willDisable);
    t.Property("willDisable", [](const ItemUI& u) { return u.willDisable ? 1.0f : 0.0f; },
               [](ItemUI& u, float v) { u.willDisable = v > 0.5f; });
    t.Op("Destroy", &ItemUI::Destroy);
    t.Op("SpawnDraggable", &ItemUI::SpawnDraggable);
    t.Op("ShowDraggable", &ItemUI::ShowDraggable);
    t.Op("HideDraggable", &ItemUI::HideDraggable);
    t.Op("Disable", &ItemUI::Disable);
}

void ItemUI::Initialize(bool isLoaded) {
    if (scriptableItem) {
        if (Image* i = icon.get()) i->sprite = scriptableItem->icon;
        if (Text* t = txtName.get()) t->text = scriptableItem->itemName;
    }
    if (isLoaded)
        if (Animator* a = anmtr.get()) a->SetBool("isShown", true);
    SpawnDraggable();
}

void ItemUI::Destroy() {
    Scene& scene = gameObject().scene();
    // Looked up as a plain component: the dragged object's own type is not needed to remove it.
    if (auto* dragged = static_cast<Component*>(Object::Find(draggable.id()))) scene.Destroy(&dragged->gameObject());
    // The scene ignores an object already waiting to go, so a second call does nothing.
    scene.Destroy(&gameObject());
}

}  // namespace mw
