#pragma once
// One option button of a decision. Picks are reported through `button`,
// whose listeners the level director wires at each level start. While the
// HUD shows the options, the button is offered to screen readers and the
// keyboard under its caption.
#include "platform/audio/SoundEffect.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Component.h"

namespace mw {

class OptionUI : public Component {
    MW_COMPONENT(OptionUI, Component)
public:
    Ref<Image> icon;  // the option picture
    Ref<Button> button;
    Ref<Text> txtTag;  // the option's caption, as shown
    std::string sourceTag;  // the caption in English (analytics names are made from it)
    const SoundEffect* pickSound = nullptr;  // as the option is picked

    // Kept for templates that bind it; a pick goes through `button`.
    void OptionSelected();

protected:
    void LateUpdate() override;
};

}  // namespace mw
