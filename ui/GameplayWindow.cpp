/*
 * Drives the level HUD by switching animator bools, reminders, pictures and active flags on
 * objects it refers to. Other code calls the public methods; they pass through two small helpers
 * that accept an unset reference, so a HUD without some part still works. The option setters share
 * CountToFill and ApplyPicture, so a length mismatch and a missing sprite are treated alike
 * whichever list comes in. Only the new-item bar runs over time, through a coroutine; the haptics
 * flag is static state shared outside this window.
 */
#include "ui/GameplayWindow.h"

#include <algorithm>
#include <string>

#include "feedback/VibrationManager.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Log.h"

namespace mw {

// The strings are separate from the C++ names, so renaming a member leaves its entry here as it
// was. The registered operations are those that take no argument.
MW_DEFINE_COMPONENT(GameplayWindow) {
    t.Field("lightFade", &GameplayWindow::lightFade);
    t.Field("txtLevel", &GameplayWindow::txtLevel);
    t.Field("slRankExp", &GameplayWindow::slRankExp);
    t.Field("txtRankExp", &GameplayWindow::txtRankExp);
    t.Field("txtRankName", &GameplayWindow::txtRankName);
    t.Field("imgRankLook", &GameplayWindow::imgRankLook);
    t.Field("hotTipsHolder", &GameplayWindow::hotTipsHolder);
    t.Field("hotTipTemplate", &GameplayWindow::hotTipTemplate);
    t.Field("optionsHolder", &GameplayWindow::optionsHolder);
    t.Field("options", &GameplayWindow::options);
    t.Field("reminder", &GameplayWindow::reminder);
    t.Field("inventoryHolder", &GameplayWindow::inventoryHolder);
    t.Field("inventory", &GameplayWindow::inventory);
    t.Field("inventoryReminder_Wallet", &GameplayWindow::inventoryReminder_Wallet);
    t.Field("inventoryReminder_Chips", &GameplayWindow::inventoryReminder_Chips);
    t.Field("newItemSidebar", &GameplayWindow::newItemSidebar);
    t.Field("itemSidebar", &GameplayWindow::itemSidebar);
    t.Field("hapticsButton", &GameplayWindow::hapticsButton);
    t.Field("hapticsON", &GameplayWindow::hapticsON);
    t.Field("hapticsOFF", &GameplayWindow::hapticsOFF);
    t.Op("ToggleHaptics", &GameplayWindow::ToggleHaptics);
    t.Op("ShowOptions", &GameplayWindow::ShowOptions);
    t.Op("HideOptions", &GameplayWindow::HideOptions);
    t.Op("ShowInventory", &GameplayWindow::ShowInventory);
    t.Op("HideInventory", &GameplayWindow::HideInventory);
}

namespace {

void SetShownOn(const Ref<Animator>& animator, bool shown) {
    if (Animator* a = animator.get()) a->SetBool("isShown", shown);
}

void ToggleReminder(const Ref<Reminder>& reminder, bool on) {
    Reminder* r = reminder.get();
    if (!r) return;
    if (on) r->StartReminder();
    else r->StopReminder();
}

}  // namespace

// The colour is written in both cases because one Image is reused: a place cleared earlier must
// turn opaque again when it gets a sprite.
void GameplayWindow::ApplyPicture(Image* image, const Sprite* sprite) {
    if (!image) return;
    image->sprite = sprite;
    image->color = sprite ? Color::White() : Color::Clear();
}

void GameplayWindow::WarnIndexOutOfBounds(int optionIndex, int length) {
    Log::Warning("Error, you tried to add a sprite into an index outside of bounds. Index: " +
                 std::to_string(optionIndex) + ", length: " + std::to_string(length));
}

// With 5 supplied for 3 places this returns 3 and the last two are dropped; with 2 for 3 it
// returns 2 and the caller decides what becomes of the third place. A mismatch is logged but does
// not stop the filling.
int GameplayWindow::CountToFill(int supplied, int places) {
    if (supplied != places)
        Log::Info("You supplied a different number of sprites than required. You tried to apply " +
                  std::to_string(supplied) + " sprites when there are " + std::to_string(places) + " places.");
    return std::min(supplied, places);
}

// Switches the text's parent rather than the text, so the whole badge goes with it. A text without
// a parent is left alone.
void GameplayWindow::ToggleLevelIndicator(bool _on) {
    Text* t = txtLevel.get();
    if (!t) return;
    if (GameObject* badge = t->gameObject().parent()) badge->SetActive(_on);
}

// The flag is flipped before anything else, so the confirming vibration is started only when
// haptics have just come on. Turning them off returns early and stays silent. The flag changes
// even when no button image is set.
void GameplayWindow::ToggleHaptics() {
    VibrationManager::vibrationsEnabled = !VibrationManager::vibrationsEnabled;
    Image* button = hapticsButton.get();
    if (!VibrationManager::vibrationsEnabled) {
        if (button) button->sprite = hapticsOFF;
        return;
    }
    if (button) button->sprite = hapticsON;
    if (VibrationManager* v = VibrationManager::Instance.get())
        StartCoroutine(v->TriggerVibration(0, 1, HapticTypes::Success));
}

// Panel and reminder go on together here and off together in HideOptions, so the nudge does not
// outlast the options it points at.
void GameplayWindow::ShowOptions() {
    SetShownOn(optionsHolder, true);
    ToggleReminder(reminder, true);
}

void GameplayWindow::HideOptions() {
    SetShownOn(optionsHolder, false);
    ToggleReminder(reminder, false);
}

void GameplayWindow::ToggleReminder_Wallet(bool _on) { ToggleReminder(inventoryReminder_Wallet, _on); }

void GameplayWindow::ToggleReminder_Chips(bool _on) { ToggleReminder(inventoryReminder_Chips, _on); }

void GameplayWindow::ShowInventory() { SetShownOn(inventoryHolder, true); }

void GameplayWindow::HideInventory() { SetShownOn(inventoryHolder, false); }

// The picture is in place before the bar starts to show. Only the sprite is set, not the colour,
// so the opaque or transparent rule of ApplyPicture does not apply here.
void GameplayWindow::ShowNewItemSideBar(const Sprite* _newSprite) {
    if (Image* i = newItemSidebar.get()) i->sprite = _newSprite;
    StartCoroutine(IEShowNewItem());
}

// The bar is told to show 0.75 s after the start and to hide 2 s later, at about 2.75 s. The waits
// leave the caller free to go on meanwhile.
Routine GameplayWindow::IEShowNewItem() {
    co_await WaitSeconds{0.75f};
    SetShownOn(itemSidebar, true);
    co_await WaitSeconds{2};
    SetShownOn(itemSidebar, false);
}

void GameplayWindow::SetOptionImage(int optionIndex, const Sprite* sprite) {
    int length = static_cast<int>(options.size());
    // Checked before indexing, as operator[] on a vector has no bounds check of its own. A bad
    // index changes nothing but the log.
    if (optionIndex < 0 || optionIndex >= length) {
        WarnIndexOutOfBounds(optionIndex, length);
        return;
    }
    if (OptionUI* o = options[optionIndex].get()) ApplyPicture(o->icon.get(), sprite);
}

// Places beyond the supplied sprites keep their old picture: 2 sprites for 4 options leave the
// third and fourth as they were. The Option overload hides them instead.
void GameplayWindow::SetOptionImage(const std::vector<const Sprite*>& sprites) {
    int n = CountToFill(static_cast<int>(sprites.size()), static_cast<int>(options.size()));
    for (int i = 0; i < n; ++i)
        if (OptionUI* o = options[i].get()) ApplyPicture(o->icon.get(), sprites[i]);
}

void GameplayWindow::SetOptionImage(const std::vector<Option>& _options) {
    int n = CountToFill(static_cast<int>(_options.size()), static_cast<int>(options.size()));
    // All buttons go off first, so those left over from a longer earlier choice do not stay on
    // screen: after 3 options, a call with 2 leaves the third hidden.
    for (const Ref<OptionUI>& o : options)
        if (OptionUI* button = o.get()) button->gameObject().SetActive(false);
    for (int i = 0; i < n; ++i) {
        OptionUI* button = options[i].get();
        if (!button) continue;
        button->gameObject().SetActive(true);
        ApplyPicture(button->icon.get(), _options[i].icon);
        // The untranslated tag is kept on the button next to the translated label, so the option
        // can still be identified whatever the player's language.
        button->sourceTag = _options[i].tag;
        if (Text* tag = button->txtTag.get()) tag->text = Tr(_options[i].tag);
    }
}

}  // namespace mw
