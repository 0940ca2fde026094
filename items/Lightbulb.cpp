/*
 * Switches a level between lit and dark by swapping the bulb's sprite, toggling objects and
 * resetting what can be tapped. Taps and the ToggleLight operation both end in SetLight, which
 * makes the whole change and records it in isOn. OnEnable has to run before the first switch, as
 * it fills the sprite pair that SetLight indexes.
 */
#include "items/Lightbulb.h"

#include "platform/i18n/Strings.h"
#include "platform/services/Accessibility.h"
#include "story/Level.h"

namespace mw {

MW_DEFINE_COMPONENT(Lightbulb) {
    t.Field("lightbulb", &Lightbulb::lightbulb);
    t.Field("lightbulbOnSprite", &Lightbulb::lightbulbOnSprite);
    t.Field("lightbulbOffSprite", &Lightbulb::lightbulbOffSprite);
    t.Field("darkness", &Lightbulb::darkness);
    t.Field("itemsVisibleInTheDark", &Lightbulb::itemsVisibleInTheDark);
    t.Field("itemsHiddenInTheDark", &Lightbulb::itemsHiddenInTheDark);
    t.Field("offAnnouncement", &Lightbulb::offAnnouncement);
    t.Field("onAnnouncement", &Lightbulb::onAnnouncement);
    t.Op("ToggleLight", &Lightbulb::ToggleLight);
}

void Lightbulb::OnEnable() {
    // The level hands out taps; the template starts in its lit look.
    canInteract = false;
    lightbulbIcons = {lightbulbOffSprite, lightbulbOnSprite};
    isOn = true;
}

void Lightbulb::OnPointerDown(const PointerEventData&) {
    if (canInteract) PlayTapSound();
    ToggleLight();
}

void Lightbulb::ToggleLight() { SetLight(!isOn, false); }

void Lightbulb::SetLight(bool _value, bool _ignoreCanInteract) {
    if (!_ignoreCanInteract && !canInteract) return;
    // Setting the state the light already has still reapplies sprite, objects and interactiveness;
    // only the announcement is left out.
    const bool changed = isOn != _value;
    isOn = _value;
    if (SpriteRenderer* r = lightbulb.get()) r->sprite = lightbulbIcons[isOn ? 1 : 0];
    if (GameObject* d = darkness.get()) d->SetActive(!isOn);
    for (const Ref<GameObject>& item : itemsVisibleInTheDark)
        if (GameObject* o = item.get()) o->SetActive(!isOn);
    if (!isOn)
        for (const Ref<GameObject>& item : itemsHiddenInTheDark)
            if (GameObject* o = item.get()) o->SetActive(false);
    if (Level* l = CurrentLevel()) {
        l->SetAllInteractiveness(isOn);
        // Has to follow the call for all: in the other order the dark would switch number 0 off
        // again.
        l->SetInteractiveness(0, true);
    }
    if (changed) Accessibility::Get().Announce(Tr(isOn ? onAnnouncement : offAnnouncement));
}

}  // namespace mw
