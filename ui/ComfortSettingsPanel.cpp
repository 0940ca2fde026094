#include "ui/ComfortSettingsPanel.h"

#include "platform/input/Input.h"
#include "platform/services/Accessibility.h"
#include "ui/ComfortSettings.h"
#include "ui/StoryPause.h"

namespace mw {

MW_DEFINE_COMPONENT(ComfortSettingsPanel) {
    t.Field("panel", &ComfortSettingsPanel::panel);
    t.Field("txtTextSpeed", &ComfortSettingsPanel::txtTextSpeed);
    t.Field("txtTextSize", &ComfortSettingsPanel::txtTextSize);
    t.Field("txtReducedMotion", &ComfortSettingsPanel::txtReducedMotion);
    t.Op("Open", &ComfortSettingsPanel::Open);
    t.Op("Close", &ComfortSettingsPanel::Close);
    t.Op("Toggle", &ComfortSettingsPanel::Toggle);
    t.Op("NextTextSpeed", &ComfortSettingsPanel::NextTextSpeed);
    t.Op("NextTextSize", &ComfortSettingsPanel::NextTextSize);
    t.Op("ToggleReducedMotion", &ComfortSettingsPanel::ToggleReducedMotion);
}

void ComfortSettingsPanel::Open() {
    if (open_) return;
    open_ = true;
    StoryPause::Hold();
    if (GameObject* p = panel.get()) p->SetActive(true);
    Refresh();
}

void ComfortSettingsPanel::Close() {
    if (!open_) return;
    open_ = false;
    if (GameObject* p = panel.get()) p->SetActive(false);
    StoryPause::Release();
}

void ComfortSettingsPanel::Toggle() {
    if (open_) Close();
    else Open();
}

void ComfortSettingsPanel::NextTextSpeed() {
    TextSpeed speed = ComfortSettings::Next(ComfortSettings::LoadTextSpeed());
    ComfortSettings::SaveTextSpeed(speed);
    Refresh();
    Accessibility::Get().Announce(std::string("Text speed: ") + ComfortSettings::Caption(speed));
}

void ComfortSettingsPanel::NextTextSize() {
    TextSize size = ComfortSettings::Next(ComfortSettings::LoadTextSize());
    ComfortSettings::SaveTextSize(size);
    Refresh();
    Accessibility::Get().Announce(std::string("Text size: ") + ComfortSettings::Caption(size));
}

void ComfortSettingsPanel::ToggleReducedMotion() {
    bool reduced = !ComfortSettings::ReducedMotion();
    ComfortSettings::SaveReducedMotion(reduced);
    Refresh();
    Accessibility::Get().Announce(reduced ? "Reduced motion: on" : "Reduced motion: off");
}

void ComfortSettingsPanel::Refresh() {
    if (Text* t = txtTextSpeed.get()) t->text = ComfortSettings::Caption(ComfortSettings::LoadTextSpeed());
    if (Text* t = txtTextSize.get()) t->text = ComfortSettings::Caption(ComfortSettings::LoadTextSize());
    if (Text* t = txtReducedMotion.get()) t->text = ComfortSettings::ReducedMotion() ? "On" : "Off";
}

void ComfortSettingsPanel::Update() {
    if (open_ && Input::GetKeyDown("escape")) Close();
}

void ComfortSettingsPanel::OnDisable() { Close(); }

}  // namespace mw
