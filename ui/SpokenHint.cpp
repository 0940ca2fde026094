/*
 * Compares the hint's readable text with what was last said, so that a call every frame announces
 * it once per showing.
 */
#include "ui/SpokenHint.h"

#include "platform/services/Accessibility.h"
#include "ui/AccessibleButton.h"

namespace mw {

void SpokenHint::Watch(const Component& owner, int part, const GameObject* hint) {
    std::string text = hint ? AccessibleButton::ReadableText(*hint) : std::string();
    if (text.empty()) {
        said_.clear();
        return;
    }
    // A text that changes while showing, as on a language switch, is said again.
    if (text != said_) {
        Accessibility::Get().Announce(text);
        said_ = text;
    }
    AccessibleButton::OfferText(owner, part, std::move(text), AccessibleButton::ReadableRect(*hint));
}

}  // namespace mw
