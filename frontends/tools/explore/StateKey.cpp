/*
 * Writes the state of a waiting game as text, one labelled line for each part, so that two waits
 * can be compared as strings. The level's parts come first, then the inventory, the saved values
 * and the offered actions. Without a level, only those last three make up the key.
 */
#include "frontends/tools/explore/StateKey.h"

#include <cstdio>

#include "characters/Character.h"
#include "frontends/tools/explore/ExploreGame.h"
#include "items/InteractableObject.h"
#include "items/Inventory.h"
#include "items/ItemPickUp.h"
#include "platform/animation/Animator.h"
#include "story/Level.h"
#include "story/MinigameHub.h"
#include "story/StoryRecords.h"

namespace mw::explore {
namespace {

// Text is quoted so that a saved "1" differs from the number 1. Floats keep four significant
// digits, so 0.123456 becomes 0.1235 and tinier differences don't split a state.
void Append(std::string& k, const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) k += std::to_string(*i);
    else if (const float* f = std::get_if<float>(&v)) {
        char b[32];
        std::snprintf(b, sizeof b, "%.4g", *f);
        k += b;
    } else k += "\"" + std::get<std::string>(v) + "\"";
}

}  // namespace

std::string StateKey(ExploreGame& game, const std::vector<Action>& offered) {
    std::string k;
    Level* l = game.level();
    if (l) {
        if (Animator* a = l->anmtr.get()) {
            float t = a->GetNormalizedTime(0);
            // Time can run on past the end of a state: 1.4 and 2.7 both become 1.000, so waiting
            // longer at the end gives no new key.
            if (t > 1) t = 1;
            char b[48];
            std::snprintf(b, sizeof b, "@%.3f%s", t, a->speed > 0 ? "" : " held");
            k += "timeline " + a->GetCurrentStateName(0) + b + "\n";
        }
        k += "beat " + (l->currentScriptableLevel ? l->currentScriptableLevel->id : std::string("-")) + " line " +
             std::to_string(l->currentDialogue()) + (l->paused ? " paused" : "") + " picked " +
             std::to_string(l->noPickedUpItems) + " pickups " + std::to_string(l->currentPickups) + "\n";
        if (Character* mc = l->mainCharacter.get())
            k += "hand " + std::to_string(static_cast<int>(mc->currentPickableItem)) +
                 (mc->willReturnHeldItem ? " back" : "") + "\n";
        if (MinigameHub* hub = l->minigameHub.get()) {
            k += "minigames";
            // A null element reads as off, which keeps the others at their positions in the line.
            for (const auto& e : hub->elements) k += e && e->activeSelf() ? " on" : " off";
            k += "\n";
        }
        // Asks for inactive objects too, so one that is switched off shows as "off" instead of
        // dropping out of the key.
        for (InteractableObject* i : l->gameObject().GetComponentsInChildren<InteractableObject>(true)) {
            k += "interactable " + i->gameObject().name + (i->gameObject().activeInHierarchy() ? " on" : " off") +
                 (i->canInteract ? " can" : "");
            for (bool c : i->conditions) k += c ? " 1" : " 0";
            k += "\n";
        }
        for (ItemPickUp* p : l->gameObject().GetComponentsInChildren<ItemPickUp>(true))
            k += "pickup " + p->gameObject().name + (p->gameObject().activeInHierarchy() ? " on" : " off") +
                 (p->interactable ? " can" : "") + "\n";
    }
    if (Inventory* inv = Inventory::Current()) {
        k += "inventory";
        // An entry without an item still adds a "?", so the number of entries shows.
        for (const InventoryItem& e : inv->items) k += " " + (e.scriptableItem ? e.scriptableItem->itemName : "?");
        k += "\n";
    }
    for (const auto& [key, v] : game.values()) {
        k += "saved " + key + "=";
        Append(k, v);
        k += "\n";
    }
    // Labels go in as offered, so the same actions in another order give a different key.
    for (const Action& a : offered) k += "offers " + a.label + "\n";
    return k;
}

}  // namespace mw::explore
