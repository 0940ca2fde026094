#pragma once
// A light bulb the player taps to switch the room dark and back. In the dark
// only the level's interactable number 0 stays tappable. Screen readers hear
// the light change, however it was switched.
#include <array>
#include <vector>

#include "items/InteractableObject.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/ShownTexts.h"

namespace mw {

class Lightbulb : public InteractableObject {
    MW_COMPONENT(Lightbulb, InteractableObject)
public:
    Ref<SpriteRenderer> lightbulb;
    const Sprite* lightbulbOnSprite = nullptr;
    const Sprite* lightbulbOffSprite = nullptr;
    Ref<GameObject> darkness;  // shown while the light is off
    std::vector<Ref<GameObject>> itemsVisibleInTheDark;
    // Hidden when the light goes out and left so: a hint to switch it off
    // has been followed. Empty by default.
    std::vector<Ref<GameObject>> itemsHiddenInTheDark;
    std::string offAnnouncement = Shown("The light goes out.");
    std::string onAnnouncement = Shown("The light comes back on.");

    void ToggleLight();
    void SetLight(bool _value, bool _ignoreCanInteract);

    bool isLightOn() const { return isOn; }

protected:
    void OnEnable() override;

private:
    void OnPointerDown(const PointerEventData& _data) override;

    bool isOn = true;
    std::array<const Sprite*, 2> lightbulbIcons{};  // [off, on]
};

}  // namespace mw
