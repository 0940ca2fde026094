/*
 * Swaps the sprite on a single renderer according to a location number, which is kept both as an
 * int and as an enum value. SetBackground updates the two together once the number has passed the
 * range check, and ApplyTemplateChoices sends the stored int back through that same check.
 */
#include "characters/BackgroundController.h"

#include <string>

#include "platform/log/Log.h"

namespace mw {

MW_DEFINE_COMPONENT(BackgroundController) {
    t.Field("background", &BackgroundController::background);
    t.Field("spriteBG", &BackgroundController::spriteBG);
    t.Field("currentBG", &BackgroundController::currentBG);
    t.Field("backgroundSprites", &BackgroundController::backgroundSprites);
    t.Op("SetBackground", &BackgroundController::SetBackground);
}

void BackgroundController::SetBackground(BACKGROUND_TYPES _newBackground) {
    int b = static_cast<int>(_newBackground);
    // Past the template's pictures there is nothing to show: keep the one shown.
    if (b < 0 || static_cast<size_t>(b) >= backgroundSprites.size()) {
        Log::Warning(gameObject().name + ": no background picture " + std::to_string(b));
        return;
    }
    background = b;
    // Without a renderer no picture changes, yet both fields still record the choice.
    if (SpriteRenderer* renderer = spriteBG.get()) renderer->sprite = backgroundSprites[static_cast<size_t>(b)];
    currentBG = _newBackground;
}

void BackgroundController::ApplyTemplateChoices() {
    SetBackground(static_cast<BACKGROUND_TYPES>(background));
}

}  // namespace mw
