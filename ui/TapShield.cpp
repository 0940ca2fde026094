/*
 * Enabled shields list themselves in one shared list, and StoryPause asks Covers about each touch
 * or press before counting it as a tap.
 */
#include "ui/TapShield.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"

namespace mw {
namespace {

std::vector<Ref<TapShield>>& Shields() {
    static std::vector<Ref<TapShield>> shields;
    return shields;
}

}  // namespace

MW_DEFINE_COMPONENT(TapShield) {}

bool TapShield::Covers(Vec2 screen) {
    for (const Ref<TapShield>& s : Shields()) {
        TapShield* shield = s.get();
        // The list holds references, so an entry may be gone or inactive and is passed over.
        if (!shield || !shield->isActiveAndEnabled()) continue;
        if (auto* rt = shield->GetComponent<RectTransform>(); rt && rt->ContainsScreenPoint(screen)) return true;
    }
    return false;
}

void TapShield::OnEnable() {
    // Entries whose shield no longer exists are dropped here too, which keeps the list from
    // growing.
    std::erase_if(Shields(), [](const Ref<TapShield>& s) { return !s; });
    Shields().push_back(this);
}

void TapShield::OnDisable() {
    std::erase_if(Shields(), [this](const Ref<TapShield>& s) { return !s || s.get() == this; });
}

}  // namespace mw
