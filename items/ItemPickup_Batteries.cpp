#include "items/ItemPickup_Batteries.h"

#include <algorithm>
#include <cmath>

#include "items/Inventory.h"
#include "story/Level.h"
#include "story/LevelManager.h"

namespace mw {

MW_DEFINE_COMPONENT(ItemPickup_Batteries) {
    t.Field("wrong", &ItemPickup_Batteries::wrong);
    t.Field("more", &ItemPickup_Batteries::more);
    t.Field("finish", &ItemPickup_Batteries::finish);
    t.Field("wrongWhileChips", &ItemPickup_Batteries::wrongWhileChips);
    t.Field("chipsToCompare", &ItemPickup_Batteries::chipsToCompare);
    t.Field("optionValue", &ItemPickup_Batteries::optionValue);
}

void ItemPickup_Batteries::OnPointerDown(const PointerEventData& _data) {
    if (interactable) {
        ItemPickUp::OnPointerDown(_data);
        CountBattery();
    } else {
        WrongBattery();
    }
}

void ItemPickup_Batteries::CountBattery() {
    Level* l = CurrentLevel();
    if (!l) return;
    l->currentPickups += 1;
    if (l->currentPickups >= l->totalPickups) {
        Branch(3, finish);
        // On the loader, so that it outlives this battery.
        if (LevelManager* m = LevelManager::instance.get()) m->StartCoroutine(m->DelayFinish());
    } else {
        Branch(optionValue, more);
    }
}

void ItemPickup_Batteries::WrongBattery() {
    bool holdsChips = false;
    if (Inventory* inv = Inventory::Current())
        for (const InventoryItem& entry : inv->items)
            if (chipsToCompare && entry.scriptableItem == chipsToCompare) {
                holdsChips = true;
                break;
            }
    if (holdsChips) {
        if (Level* l = CurrentLevel()) l->paused = false;
        Branch(2, wrongWhileChips);
    } else {
        Branch(2, wrong);
    }
}

float ItemPickup_Batteries::LevelPosition(int _level, int _templateCount) {
    const double d = static_cast<double>(_templateCount) - 1;
    // A divisor of 0 would give NaN; the clamp range is [0, 0] then anyway.
    if (d <= 0) return 0;
    const double l = _level;
    const double r = l - std::floor(l / d) * d;
    return static_cast<float>(std::clamp(r, 0.0, d));
}

}  // namespace mw
