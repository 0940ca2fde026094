#include "items/ItemUI.h"

#include "characters/Character.h"
#include "characters/ExtraCharacter.h"
#include "items/ItemDraggable.h"
#include "platform/camera/Camera.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/i18n/Strings.h"
#include "story/StoryRecords.h"
#include "ui/AccessibleButton.h"
#include "ui/UIManager.h"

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
        if (Text* t = txtName.get()) t->text = Tr(scriptableItem->itemName);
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

namespace {

constexpr int kGiveFrames = 180;  // a drag that has not reached its target by then lets go anyway

std::string TargetName(const Collider2D& target) {
    if (auto* c = target.gameObject().GetComponentInParent<Character>(); c && !c->characterName.empty())
        return c->characterName;
    if (auto* e = target.gameObject().GetComponentInParent<ExtraCharacter>(); e && !e->characterName.empty())
        return e->characterName;
    return target.gameObject().name;
}

// A target a player can see: its own pictures, or those of the character it belongs to.
bool TargetSeen(const Collider2D& target) {
    const GameObject& at = target.gameObject();
    const Component* who = at.GetComponentInParent<Character>();
    if (!who) who = at.GetComponentInParent<ExtraCharacter>();
    return AccessibleButton::IsSeen(at) && (!who || AccessibleButton::IsSeen(who->gameObject()));
}

bool CentreOf(const Collider2D& target, Vec3& world) {
    Shape2D shape;
    if (!target.WorldShape(shape)) return false;
    world = {shape.centre.x, shape.centre.y, 0};
    return true;
}

// Runs on the dragged object: the slot may be switched off while its item is dragged.
Routine HoldOnto(Ref<ItemDraggable> dragged, Ref<Collider2D> target) {
    Gesture finger;
    finger.fingerIndex = 0;
    for (int frame = 0; frame < kGiveFrames; ++frame) {
        ItemDraggable* d = dragged.get();
        Collider2D* t = target.get();
        Vec3 world;
        Camera* cam = Camera::main();
        if (!d || !t || !cam || !CentreOf(*t, world)) break;
        Vec3 screen = cam->WorldToScreenPoint(world);
        finger.position = {screen.x, screen.y};
        d->TouchDown(finger);
        if (d->interacted && d->CurrentInteractionTag() == t->tag()) break;
        co_await WaitFrame{};
    }
    if (ItemDraggable* d = dragged.get()) d->TouchUp(finger);
}

}  // namespace

void ItemUI::GiveTo(Collider2D& target) {
    listingTargets_ = false;
    ItemDraggable* d = draggable.get();
    if (!d) return;
    ShowDraggable();  // what a press on the slot does
    d->StartCoroutine(HoldOnto(Ref<ItemDraggable>(d), Ref<Collider2D>(&target)));
}

void ItemUI::LateUpdate() {
    ItemDraggable* d = draggable.get();
    Image* i = icon.get();
    Animator* a = anmtr.get();
    GameplayWindow* hud = UIManager::Hud();
    Animator* bar = hud ? hud->inventoryHolder.get() : nullptr;
    // Only a slot that shows, in a bar that shows, and is not being dragged can be pressed.
    if (!d || !i || !i->raycastTarget || (a && !a->GetBool("isShown")) || (bar && !bar->GetBool("isShown"))) {
        listingTargets_ = false;
        return;
    }
    const std::string item = scriptableItem ? scriptableItem->itemName : gameObject().name;
    Ref<ItemUI> self(this);
    AccessibleRect rect;
    if (auto* rt = i->GetComponent<RectTransform>()) rect = AccessibleButton::LayoutRect(*rt);
    AccessibleButton::OfferAction(*this, 0, item, rect, [self] {
        if (ItemUI* s = self.get()) s->listingTargets_ = !s->listingTargets_;
    });
    if (!listingTargets_) return;
    int part = 1;
    for (Collider2D* c : gameObject().scene().FindObjectsOfType<Collider2D>()) {
        bool listed = false;
        for (const DraggableInteraction& in : d->interactions) listed = listed || in.collisionTag == c->tag();
        Vec3 centre;
        if (!listed || !c->isActiveAndEnabled() || !TargetSeen(*c) || !CentreOf(*c, centre)) continue;
        Ref<Collider2D> target(c);
        AccessibleButton::OfferAction(*this, part++, "Give " + item + " to " + TargetName(*c),
                                      AccessibleButton::LayoutRectAt(centre, 200), [self, target] {
                                          ItemUI* s = self.get();
                                          Collider2D* t = target.get();
                                          if (s && t) s->GiveTo(*t);
                                      });
    }
}

}  // namespace mw
