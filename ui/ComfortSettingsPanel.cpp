/*
 * Steps the comfort settings from buttons and holds the story while the panel is open. Each step
 * loads the saved value, works out the next one, saves it, rewrites the texts through Refresh and
 * then announces the result. No setting is kept in the panel itself, so what it shows comes from
 * ComfortSettings and Strings. The open_ flag pairs each StoryPause::Hold with one Release,
 * whichever way the panel closes.
 */
#include "ui/ComfortSettingsPanel.h"

#include "platform/i18n/Strings.h"
#include "platform/input/Input.h"
#include "platform/services/Accessibility.h"
#include "ui/ComfortSettings.h"
#include "ui/ShownTexts.h"
#include "ui/StoryPause.h"

namespace mw {

// The quoted names are plain strings that the compiler does not check against their users, so a
// renamed member or operation needs its users looked up by hand.
MW_DEFINE_COMPONENT(ComfortSettingsPanel) {
    t.Field("panel", &ComfortSettingsPanel::panel);
    t.Field("txtTextSpeed", &ComfortSettingsPanel::txtTextSpeed);
    t.Field("txtTextSize", &ComfortSettingsPanel::txtTextSize);
    t.Field("txtReducedMotion", &ComfortSettingsPanel::txtReducedMotion);
    t.Field("txtLanguage", &ComfortSettingsPanel::txtLanguage);
    t.Field("txtEffectsVolume", &ComfortSettingsPanel::txtEffectsVolume);
    t.Field("txtMusicVolume", &ComfortSettingsPanel::txtMusicVolume);
    t.Op("Open", &ComfortSettingsPanel::Open);
    t.Op("Close", &ComfortSettingsPanel::Close);
    t.Op("Toggle", &ComfortSettingsPanel::Toggle);
    t.Op("NextTextSpeed", &ComfortSettingsPanel::NextTextSpeed);
    t.Op("NextTextSize", &ComfortSettingsPanel::NextTextSize);
    t.Op("ToggleReducedMotion", &ComfortSettingsPanel::ToggleReducedMotion);
    t.Op("NextLanguage", &ComfortSettingsPanel::NextLanguage);
    t.Op("NextEffectsVolume", &ComfortSettingsPanel::NextEffectsVolume);
    t.Op("NextMusicVolume", &ComfortSettingsPanel::NextMusicVolume);
}

void ComfortSettingsPanel::Open() {
    // A second Open while open must not take a second hold, because Close releases just one.
    if (open_) return;
    open_ = true;
    StoryPause::Hold();
    if (GameObject* p = panel.get()) p->SetActive(true);
    Refresh();
}

void ComfortSettingsPanel::Close() {
    if (!open_) return;
    // Cleared before the panel is switched off, so if that leads back here through OnDisable, the
    // inner call returns at once and the hold is released once.
    open_ = false;
    if (GameObject* p = panel.get()) p->SetActive(false);
    StoryPause::Release();
}

void ComfortSettingsPanel::Toggle() {
    if (open_) Close();
    else Open();
}

void ComfortSettingsPanel::NextTextSpeed() {
    // Steps from the stored value, not from the text on screen: "fast" moves to Instant, and an
    // unreadable entry counts as Normal and moves to Fast.
    TextSpeed speed = ComfortSettings::Next(ComfortSettings::LoadTextSpeed());
    ComfortSettings::SaveTextSpeed(speed);
    Refresh();
    Accessibility::Get().Announce(Tr(Shown("Text speed: ")) + Tr(ComfortSettings::Caption(speed)));
}

void ComfortSettingsPanel::NextTextSize() {
    TextSize size = ComfortSettings::Next(ComfortSettings::LoadTextSize());
    ComfortSettings::SaveTextSize(size);
    Refresh();
    Accessibility::Get().Announce(Tr(Shown("Text size: ")) + Tr(ComfortSettings::Caption(size)));
}

void ComfortSettingsPanel::ToggleReducedMotion() {
    bool reduced = !ComfortSettings::ReducedMotion();
    ComfortSettings::SaveReducedMotion(reduced);
    Refresh();
    // Each state is one whole phrase for translation, unlike the other settings, which join a
    // translated label to a value.
    Accessibility::Get().Announce(Tr(reduced ? Shown("Reduced motion: on") : Shown("Reduced motion: off")));
}

void ComfortSettingsPanel::NextLanguage() {
    // The language must switch before the next two lines, so that the labels and the announcement
    // come out in the new one. The name announced is read back from Strings, so it is the language
    // actually in use.
    ComfortSettings::SaveLanguage(ComfortSettings::NextLanguage());
    Refresh();
    Accessibility::Get().Announce(Tr(Shown("Language: ")) + Strings::DisplayName(Strings::Get().language()));
}

void ComfortSettingsPanel::NextEffectsVolume() {
    const int volume = ComfortSettings::NextVolume(ComfortSettings::LoadEffectsVolume());
    // Saving also passes the volume to the sound backend, so the step is heard without a separate
    // call.
    ComfortSettings::SaveEffectsVolume(volume);
    Refresh();
    Accessibility::Get().Announce(Tr(Shown("Sound effects: ")) + Tr(ComfortSettings::VolumeCaption(volume)));
}

void ComfortSettingsPanel::NextMusicVolume() {
    const int volume = ComfortSettings::NextVolume(ComfortSettings::LoadMusicVolume());
    ComfortSettings::SaveMusicVolume(volume);
    Refresh();
    Accessibility::Get().Announce(Tr(Shown("Music: ")) + Tr(ComfortSettings::VolumeCaption(volume)));
}

void ComfortSettingsPanel::Refresh() {
    // The labels are gathered once, on the first Refresh. The six value texts are listed
    // separately because the code below writes them; a new value text belongs in that list too.
    if (!collected_) {
        if (GameObject* p = panel.get())
            labels_.Collect(*p, {txtTextSpeed.get(), txtTextSize.get(), txtReducedMotion.get(), txtLanguage.get(),
                                 txtEffectsVolume.get(), txtMusicVolume.get()});
        collected_ = true;
    }
    // Runs on every Refresh, not just the first, so the labels follow a language change made while
    // the panel is open. Value texts that are not assigned are skipped.
    labels_.Show();
    if (Text* t = txtTextSpeed.get()) t->text = Tr(ComfortSettings::Caption(ComfortSettings::LoadTextSpeed()));
    if (Text* t = txtTextSize.get()) t->text = Tr(ComfortSettings::Caption(ComfortSettings::LoadTextSize()));
    if (Text* t = txtReducedMotion.get()) t->text = Tr(ComfortSettings::ReducedMotion() ? Shown("On") : Shown("Off"));
    if (Text* t = txtLanguage.get()) t->text = Strings::DisplayName(Strings::Get().language());
    if (Text* t = txtEffectsVolume.get()) t->text = Tr(ComfortSettings::VolumeCaption(ComfortSettings::LoadEffectsVolume()));
    if (Text* t = txtMusicVolume.get()) t->text = Tr(ComfortSettings::VolumeCaption(ComfortSettings::LoadMusicVolume()));
}

void ComfortSettingsPanel::Update() {
    if (open_ && Input::GetKeyDown("escape")) Close();
}

// Without this, a panel disabled while open would keep its hold on the story. When it is already
// closed, Close does nothing.
void ComfortSettingsPanel::OnDisable() { Close(); }

}  // namespace mw
