/*
 * Carries out single actions on the objects the character refers to: showing a held item, setting
 * off a recoil, handing over a traded object, sending a line to the balloon. An empty reference is
 * skipped silently, except that PickItem logs a warning when it finds no hand or item child.
 * PickItem goes through TurnOffItemsInHand, so taking a new item also settles a pending return to
 * the inventory, which willReturnHeldItem and returnedItem describe.
 */
#include "characters/Character.h"

#include "items/Inventory.h"

#include "platform/log/Trace.h"

#include <string>

#include "feedback/CamVibration.h"
#include "platform/log/Log.h"
#include "story/StoryRecords.h"

namespace mw {

// Content names fields and operations by these strings, so a string has to stay as it is even if
// its member is renamed.
MW_DEFINE_COMPONENT(Character) {
    t.Field("characterName", &Character::characterName);
    t.Field("characterColor", &Character::characterColor);
    t.Field("outfitController", &Character::outfitController);
    t.Field("dialogueBalloon", &Character::dialogueBalloon);
    t.Field("expression", &Character::expression);
    t.Field("blink", &Character::blink);
    t.Field("anmtr", &Character::anmtr);
    t.Field("slapee", &Character::slapee);
    t.Field("tradeParent", &Character::tradeParent);
    t.Field("objectToTrade", &Character::objectToTrade);
    t.Field("shootee", &Character::shootee);
    t.Field("Hands", &Character::Hands);
    t.Field("handSide", &Character::handSide);
    t.Field("currentPickableItem", &Character::currentPickableItem);
    t.Field("willReturnHeldItem", &Character::willReturnHeldItem);
    t.Field("returnedItem", &Character::returnedItem);
    t.Field("currentGOInHand", &Character::currentGOInHand);
    t.Op("PickItem", &Character::PickItem);
    t.Op("TurnOffItemsInHand", &Character::TurnOffItemsInHand);
    t.Op("TurnOffSceneObject", &Character::TurnOffSceneObject);
    t.Op("SlapCharacter", &Character::SlapCharacter);
    t.Op("ShootCharacter", &Character::ShootCharacter);
    t.Op("TradeCharacter", &Character::TradeCharacter);
    t.Op("TriggerText", &Character::TriggerText);
}

void Character::PickItem(PickableItems _item) {
    // Has to come before the assignment below, because it resets currentPickableItem to NONE.
    TurnOffItemsInHand();
    currentPickableItem = _item;
    size_t side = static_cast<size_t>(handSide);
    int index = static_cast<int>(_item);
    // handSide selects the hand and the item's number selects the child: item 2 shows child(2).
    // Both hands are already empty here, so a failed lookup shows no item.
    GameObject* hand = side < Hands.size() ? Hands[side].get() : nullptr;
    // A template without that hand or item child is a content fault; say
    // which instead of reaching past the end.
    if (!hand || index < 0 || static_cast<size_t>(index) >= hand->childCount()) {
        Log::Warning(gameObject().name + ": hand " + std::to_string(side) + " has no child for item " +
                     std::to_string(index));
        return;
    }
    hand->child(static_cast<size_t>(index))->SetActive(true);
}

void Character::TurnOffItemsInHand() {
    // Goes through both hands, not just handSide, since the side may have changed after the last
    // item was shown.
    for (const Ref<GameObject>& ref : Hands) {
        GameObject* hand = ref.get();
        if (!hand) continue;
        for (size_t i = 0; i < hand->childCount(); ++i) hand->child(i)->SetActive(false);
    }
    // An item lent out for a drop (the taser) goes back to the inventory.
    if (willReturnHeldItem) {
        Log::Error("Hey");
        if (Inventory* inventory = Inventory::Current()) inventory->AddInventoryItem(returnedItem, nullptr, false, false);
        // Clearing the flag and the pointer keeps the next call from adding the same item again.
        willReturnHeldItem = false;
        returnedItem = nullptr;
    }
    currentPickableItem = PickableItems::NONE;
}

void Character::TurnOffSceneObject() {
    if (GameObject* go = currentGOInHand.get()) go->SetActive(false);
}

void Character::SlapCharacter() {
    if (Animator* a = slapee.get()) a->SetTrigger("Recoil");
}

void Character::ShootCharacter() {
    if (Animator* a = shootee.get()) a->SetTrigger("Recoil");
    // The shake is started on the camera's component, so it runs as that component's routine and
    // does not end when this character is disabled.
    if (CamVibration* cam = CamVibration::Instance.get()) cam->StartCoroutine(cam->VibrateCamera());
}

void Character::TradeCharacter() {
    GameObject* object = objectToTrade.get();
    GameObject* parent = tradeParent.get();
    if (!object || !parent) return;
    object->SetParent(parent, true);  // keeps its world scale
    // Set after the change of parent because the local pose is relative to the new one: zero and
    // identity put the object exactly on tradeParent and aligned with it.
    object->transform().localPosition = {0, 0, 0};
    object->transform().localRotation = Quat::Identity();
    object->SetActive(true);
}

void Character::TriggerText(const std::string& _text) {
    // An empty text leaves the line now in the balloon alone and writes no trace.
    if (_text.empty()) return;
    if (DialogueBoxUI* balloon = dialogueBalloon.get()) {
        // Traced only when there is a balloon, so the record holds lines that were passed on for
        // display.
        if (Trace::Enabled()) Trace::Emit("line", {{"speaker", characterName}, {"text", _text}, {"thought", false}});
        balloon->SetCurrentDialogue(_text);
    }
}

}  // namespace mw
