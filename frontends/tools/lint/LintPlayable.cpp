// What a player needs to go on, which loading alone does not check: an
// option's picture that draws something, as many scene pickups as a level
// that waits for pickups counts, and a beat that allows each item whose drop
// moves the story on (a drop is refused while the current beat does not
// allow the item, so the story would stall at it).
#include <set>
#include <string>

#include "frontends/tools/lint/LintTimelines.h"
#include "items/ItemDraggable.h"
#include "items/ItemPickUp.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "story/Level.h"
#include "story/StoryRecords.h"

namespace mw::tools {
namespace {

std::string OptionName(const ScriptableLevel& beat, size_t i) {
    const std::string& tag = beat.optionSelections.options[i].tag;
    return "option " + std::to_string(i) + (tag.empty() ? "" : " ('" + tag + "')") + " of beat '" + beat.id + "'";
}

void CheckPictures(const ScriptableLevel& beat, Findings& out) {
    for (size_t i = 0; i < beat.optionSelections.options.size(); ++i) {
        const Sprite* icon = beat.optionSelections.options[i].icon;
        const std::string where = beat.where + "/optionSelections/options/" + std::to_string(i);
        if (!icon)
            out.Error(beat.file, where, OptionName(beat, i) + " has no picture: its button would show an empty card");
        else if (icon->shapes.empty() && icon->image.empty())
            out.Error(beat.file, where,
                      OptionName(beat, i) + " shows picture '" + icon->id + "', which draws nothing (no shapes and " +
                          "no image): its button would show an empty card");
    }
}

// The dragged copy's component when it is a variant that judges drops (and
// so moves the story on), or null for the plain one that never does.
const char* DropVariant(const ScriptableItem& item) {
    if (!item.draggableTemplate) return nullptr;
    for (const Value& root : item.draggableTemplate->roots) {
        const Value* components = root.Find("components");
        if (!components) continue;
        for (const Value& c : components->items()) {
            const Value* type = c.Find("type");
            if (!type || !type->IsString()) continue;
            const ComponentType* t = ComponentType::Find(type->AsString());
            if (t && t != &ItemDraggable::StaticType() && t->IsA(ItemDraggable::StaticType())) return t->name;
        }
    }
    return nullptr;
}

}  // namespace

void CheckPlayable(const LintInput& in, Findings& out) {
    std::set<const ScriptableItem*> allowed;
    for (const auto& [id, record] : in.content->records())
        if (const auto* beat = RecordCast<ScriptableLevel>(record.get())) {
            CheckPictures(*beat, out);
            allowed.insert(beat->itemsAllowed.begin(), beat->itemsAllowed.end());
        }
    for (const auto& [id, record] : in.content->records()) {
        const auto* item = RecordCast<ScriptableItem>(record.get());
        if (!item || allowed.count(item)) continue;
        if (const char* variant = DropVariant(*item))
            out.Error(item->file, item->where,
                      "item '" + id + "' moves the story on when it is dropped (" + variant +
                          "), but no beat allows it: a drop is refused unless the current beat's itemsAllowed "
                          "lists the item");
    }
    ForEachAnimatedObject(*in.content, [&](const AnimatedObject& target) {
        const Level* level = target.object->GetComponent<Level>();
        const ScriptableLevel* root = level ? level->rootScriptableLevel : nullptr;
        if (!root || root->noItemsToPickup <= 0) return;
        const size_t pickups = target.object->GetComponentsInChildren<ItemPickUp>(true).size();
        if (pickups > 0 && pickups < static_cast<size_t>(root->noItemsToPickup))
            out.Error(root->file, root->where,
                      "beat '" + root->id + "' waits for " + std::to_string(root->noItemsToPickup) +
                          " pickups (noItemsToPickup), but " + target.Name() + " has " + std::to_string(pickups) +
                          (pickups == 1 ? " pickup" : " pickups") + ": a wait for them would never end");
    });
}

}  // namespace mw::tools
