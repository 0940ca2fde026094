#pragma once
// The comfort settings in the HUD's options: text speed, text size,
// reduced motion, language and the two volumes, each a button that steps through its choices and saves
// at once. The story stands still while the panel is open.
#include "platform/canvas/Text.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "ui/TranslatedTexts.h"

namespace mw {

class ComfortSettingsPanel : public Component {
    MW_COMPONENT(ComfortSettingsPanel, Component)
public:
    Ref<GameObject> panel;  // active while open (inactive in the template)
    Ref<Text> txtTextSpeed;
    Ref<Text> txtTextSize;
    Ref<Text> txtReducedMotion;
    Ref<Text> txtLanguage;
    Ref<Text> txtEffectsVolume;
    Ref<Text> txtMusicVolume;

    void Open();
    void Close();
    void Toggle();
    void NextTextSpeed();
    void NextTextSize();
    void ToggleReducedMotion();
    void NextLanguage();
    void NextEffectsVolume();
    void NextMusicVolume();

    bool isOpen() const { return open_; }
    // Writes the saved choices into the value texts.
    void Refresh();

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool open_ = false;
    TranslatedTexts labels_;  // the panel's own words
    bool collected_ = false;
};

}  // namespace mw
