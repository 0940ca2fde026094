#pragma once
// Shows one of the level's location pictures on the background renderer.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"  // so that Ref<SpriteRenderer> fields resolve
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "story/StoryEnums.h"

namespace mw {

class BackgroundController : public Component {
    MW_COMPONENT(BackgroundController, Component)
public:
    using BACKGROUND_TYPES = ::mw::BACKGROUND_TYPES;

    int background = 0;  // BACKGROUND_TYPES value of the location shown
    Ref<SpriteRenderer> spriteBG;
    BACKGROUND_TYPES currentBG = BACKGROUND_TYPES::CONVENIENCE_STORE;
    std::vector<const Sprite*> backgroundSprites;  // one per BACKGROUND_TYPES value

    void SetBackground(BACKGROUND_TYPES _newBackground);
    // Shows `background` as written (what an editor shows, and what the
    // director runs after writing the field).
    void ApplyTemplateChoices();
};

}  // namespace mw
