#pragma once
// A stand-alone setter of option pictures over plain images, with the
// HUD's rules and messages.
#include <vector>

#include "platform/canvas/Image.h"
#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"

namespace mw {

class UIManagerVersionZorv : public Component {
    MW_COMPONENT(UIManagerVersionZorv, Component)
public:
    static inline Ref<UIManagerVersionZorv> instance;

    std::vector<Ref<Image>> optionsButtons;

    // Act on `instance`; nothing happens without one.
    static void SetOptionImage(int optionIndex, const Sprite* sprite);
    static void SetOptionImage(const std::vector<const Sprite*>& sprites);

protected:
    void Awake() override;
};

}  // namespace mw
