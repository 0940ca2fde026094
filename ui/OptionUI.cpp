/*
 * Offers the option's button for pressing by means other than a pointer, anew in each LateUpdate
 * while the HUD's options holder has "isShown" set, the same flag KeyboardControls::ChooseOption
 * checks.
 */
#include "ui/OptionUI.h"

#include "ui/AccessibleButton.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(OptionUI) {
    t.Field("icon", &OptionUI::icon);
    t.Field("button", &OptionUI::button);
    t.Field("txtTag", &OptionUI::txtTag);
    t.Field("pickSound", &OptionUI::pickSound);
    t.Op("OptionSelected", &OptionUI::OptionSelected);
}

void OptionUI::OptionSelected() {}

void OptionUI::LateUpdate() {
    GameplayWindow* hud = UIManager::Hud();
    Animator* holder = hud ? hud->optionsHolder.get() : nullptr;
    Button* b = button.get();
    if (!holder || !holder->GetBool("isShown") || !b) return;
    const Text* caption = txtTag.get();
    // An option with a missing or empty caption is offered under its object's name, so it isn't
    // nameless.
    AccessibleButton::OfferButton(*this, 0, caption && !caption->text.empty() ? caption->text : gameObject().name, *b);
}

}  // namespace mw
