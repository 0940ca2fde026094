/*
 * Tracks which listed target a dragged item overlaps and settles the drop when the finger lifts.
 * The trigger callbacks keep interacted, currentInteractionTag and the outlines current, and Drop
 * reads interacted, canInteract and isRight to consume the item, show the thought or just restore
 * the slot. mySpawner leads back to the slot and, through it, to the item's record, so work on the
 * item must come before the slot is destroyed. Subclasses override TouchUp and either set isRight
 * before calling Drop or build their own ending from the protected helpers.
 */
#include "items/ItemDraggable.h"

#include <algorithm>

#include "characters/Character.h"
#include "feedback/VibrationManager.h"
#include "items/Inventory.h"
#include "items/ItemUI.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Log.h"
#include "platform/outline/Outline.h"
#include "platform/physics/Collider2D.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "ui/DialogueBoxUI.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(ItemDraggable) {
    t.Field("interacted", &ItemDraggable::interacted);
    t.Field("canInteract", &ItemDraggable::canInteract);
    t.Field("balloonTime", &ItemDraggable::balloonTime);
    t.Field("mySpawner", &ItemDraggable::mySpawner);
    t.Field("interactions", &ItemDraggable::interactions);
    t.Field("spriteRenderer", &ItemDraggable::spriteRenderer);
    t.Field("dropRightSound", &ItemDraggable::dropRightSound);
    t.Field("dropWrongSound", &ItemDraggable::dropWrongSound);
}

namespace {
// The analytics name of a dragged object is its name after this prefix.
constexpr size_t kNamePrefix = 10;
}  // namespace

// The isSubscribed guard keeps a repeated call from registering the handlers twice. The lambdas
// call virtual methods, so a subclass's TouchUp runs without subscribing anew.
void ItemDraggable::Subscribe() {
    if (isSubscribed) return;
    TouchGestures::On(GestureEvent::TouchDown, *this, [this](const Gesture& g) { TouchDown(g); });
    TouchGestures::On(GestureEvent::TouchUp, *this, [this](const Gesture& g) { TouchUp(g); });
    isSubscribed = true;
}

void ItemDraggable::Unsubscribe() {
    if (!isSubscribed) return;
    TouchGestures::Off(GestureEvent::TouchDown, *this);
    TouchGestures::Off(GestureEvent::TouchUp, *this);
    isSubscribed = false;
}

void ItemDraggable::TouchUp(const Gesture&) { Drop(); }

void ItemDraggable::Drop() {
    Unsubscribe();
    VibrationManager* v = VibrationManager::Instance.get();
    // Ends a vibration still running, so that it does not mix with the one started below.
    if (v) v->StopAllCoroutines();
    if (interacted && canInteract) {
        if (v) v->StartCoroutine(v->TriggerVibration(0.15f, 2, HapticTypes::LightImpact));
        // Nothing in this class sets isRight, so a plain ItemDraggable over a listed target takes
        // the "not useful" path.
        if (isRight) {
            PlayDropRight();
            // Must precede DestroySlot, because the record is read through the slot.
            RemoveItem();
            int counter = 0;
            // Counts given items from 1 within the level; without a live level the event carries
            // 0.
            if (Level* l = CurrentLevel()) counter = ++l->noGivenItems;
            const std::string& name = gameObject().name;
            // A short name would leave no item name; the event still counts the decision.
            if (name.size() < kNamePrefix)
                Log::Error(name + ": a dragged object's name needs " + std::to_string(kNamePrefix) +
                           " characters before the item's name");
            // A name of 13 characters yields its last three. One of ten or fewer yields an empty
            // string, so only "_" is passed on as the item part.
            const std::string item = name.size() > kNamePrefix ? name.substr(kNamePrefix) : "";
            PublisherAnalytics::Get().CustomEvent(Level::DecisionEventName(counter, "_" + item), false, false);
            DestroySlot();
            // Returns early, as RestoreSlot below would bring back the slot of a used item.
            return;
        }
        Audio::Get().PlayEffect(dropWrongSound);
        StartCoroutine(IENotUseful());
    }
    RestoreSlot();
}

namespace {
DialogueBoxUI* Balloon() {
    Level* l = ItemDraggable::CurrentLevel();
    Character* mc = l ? l->mainCharacter.get() : nullptr;
    return mc ? mc->dialogueBalloon.get() : nullptr;
}
}  // namespace

// Looks the balloon up again after the wait, because the level or its main character can change or
// vanish within balloonTime seconds.
Routine ItemDraggable::IENotUseful() {
    if (DialogueBoxUI* b = Balloon()) {
        if (Animator* a = b->anim.get()) a->SetBool("isThought", true);
        b->SetCurrentDialogue(Tr(kNotUseful));
    }
    co_await WaitSeconds{balloonTime};
    if (DialogueBoxUI* b = Balloon())
        if (Animator* a = b->anim.get()) a->SetBool("isShown", false);
}

void ItemDraggable::PlayDropRight() const { Audio::Get().PlayEffect(dropRightSound); }

void ItemDraggable::RestoreSlot() {
    ItemUI* slot = mySpawner.get();
    if (!slot) return;
    slot->gameObject().SetActive(true);
    slot->HideDraggable();
    slot->willDisable = false;
}

void ItemDraggable::KeepWhereLetGo() {
    if (ItemUI* slot = mySpawner.get())
        if (Image* i = slot->icon.get()) i->raycastTarget = true;
}

// The first entry with a matching tag wins, which makes the list's order its priority. The result
// points into interactions and is valid only until that list changes.
const DraggableInteraction* ItemDraggable::Listed(const Collider2D& other) const {
    for (const DraggableInteraction& i : interactions)
        if (i.collisionTag == other.tag()) return &i;
    return nullptr;
}

void ItemDraggable::SetOutline(GameObject& target, bool on) {
    if (Outline* o = target.GetComponent<Outline>()) o->SetEnabled(on);
    Ref<GameObject> ref(&target);
    // Any earlier entry is taken out before a new one is added, so a target entered twice through
    // several colliders is listed once.
    lit_.erase(std::remove(lit_.begin(), lit_.end(), ref), lit_.end());
    if (on) lit_.push_back(ref);
}

void ItemDraggable::OnTriggerEnter2D(Collider2D& other) {
    const DraggableInteraction* hit = Listed(other);
    if (!hit) return;
    SetOutline(other.gameObject(), true);
    // A listed target entered later replaces the tag of an earlier one, so the drop is judged by
    // the latest.
    interacted = true;
    currentInteractionTag = hit->collisionTag;
}

void ItemDraggable::OnTriggerExit2D(Collider2D& other) {
    if (!Listed(other)) return;
    SetOutline(other.gameObject(), false);
    interacted = false;
    currentInteractionTag.clear();
}

void ItemDraggable::OnDisable() {
    // A consumed object hears no contact end; its targets must not stay lit.
    for (const Ref<GameObject>& ref : lit_)
        if (GameObject* target = ref.get())
            if (Outline* o = target->GetComponent<Outline>()) o->SetEnabled(false);
    lit_.clear();
}

const ScriptableItem* ItemDraggable::Item() const {
    ItemUI* slot = mySpawner.get();
    return slot ? slot->scriptableItem : nullptr;
}

// Refuses when the slot, its record, the level or its current beat is missing, and an empty
// itemsAllowed permits nothing. Items are compared by address, so an equal copy of a record would
// not match.
bool ItemDraggable::Allowed() const {
    const ScriptableItem* item = Item();
    Level* l = CurrentLevel();
    const ScriptableLevel* beat = l ? l->currentScriptableLevel : nullptr;
    if (!item || !beat) return false;
    return std::find(beat->itemsAllowed.begin(), beat->itemsAllowed.end(), item) != beat->itemsAllowed.end();
}

// Does nothing once the slot is gone, since Item() is then null.
void ItemDraggable::RemoveItem() const {
    const ScriptableItem* item = Item();
    if (!item) return;
    if (Inventory* inv = Inventory::Current()) inv->RemoveInventoryItem(item);
}

void ItemDraggable::DestroySlot() const {
    if (ItemUI* slot = mySpawner.get()) slot->Destroy();
}

void ItemDraggable::Branch(int _next, const ScriptableLevel* _level) const {
    if (Level* l = CurrentLevel()) l->NextAnimationByDrag(_next, _level);
}

void ItemDraggable::HideBar() {
    GameplayWindow* hud = UIManager::instance ? UIManager::instance->gameplayWindow.get() : nullptr;
    if (hud && hud->inventoryHolder) hud->inventoryHolder->SetBool("isShown", false);
}

void ItemDraggable::Unpause() {
    if (Level* l = CurrentLevel()) l->paused = false;
}

Level* ItemDraggable::CurrentLevel() { return LevelManager::LiveLevel(); }

// Null without a live level or when the level has no main character, so callers must test the
// result.
Character* ItemDraggable::MainCharacter() {
    Level* l = CurrentLevel();
    return l ? l->mainCharacter.get() : nullptr;
}

}  // namespace mw
