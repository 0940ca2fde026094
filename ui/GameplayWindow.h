#pragma once
// The HUD over a level: level badge, option buttons, inventory bar, the
// new-item side bar, the minigames' dimming overlay and the haptics switch.
#include <vector>

#include "items/Inventory.h"
#include "platform/animation/Animator.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Slider.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/render/Sprite.h"
#include "story/StoryRecords.h"
#include "ui/OptionUI.h"
#include "ui/Reminder.h"
#include "ui/Window.h"

namespace mw {

class GameplayWindow : public Window {
    MW_COMPONENT(GameplayWindow, Window)
public:
    Ref<Animator> lightFade;  // dimming overlay, driven by the minigames
    Ref<Text> txtLevel;       // its parent object is the level badge
    // Rank bar and tips: set up on the template, not driven by code.
    Ref<Slider> slRankExp;
    Ref<Text> txtRankExp;
    Ref<Text> txtRankName;
    Ref<Image> imgRankLook;
    Ref<GameObject> hotTipsHolder;
    const Template* hotTipTemplate = nullptr;
    Ref<Animator> optionsHolder;  // panel of the option buttons
    std::vector<Ref<OptionUI>> options;
    Ref<Reminder> reminder;  // nudges while the options wait
    Ref<Animator> inventoryHolder;  // the inventory bar
    Ref<Inventory> inventory;
    Ref<Reminder> inventoryReminder_Wallet;  // drag hints of the wallet and the chips
    Ref<Reminder> inventoryReminder_Chips;
    Ref<Image> newItemSidebar;
    Ref<Animator> itemSidebar;
    Ref<Image> hapticsButton;
    const Sprite* hapticsON = nullptr;
    const Sprite* hapticsOFF = nullptr;

    void ToggleLevelIndicator(bool _on);
    void ToggleHaptics();
    void ShowOptions();
    void HideOptions();
    void ToggleReminder_Wallet(bool _on);
    void ToggleReminder_Chips(bool _on);
    void ShowInventory();
    void HideInventory();
    void ShowNewItemSideBar(const Sprite* _newSprite);

    void SetOptionImage(int optionIndex, const Sprite* sprite);
    void SetOptionImage(const std::vector<const Sprite*>& sprites);
    void SetOptionImage(const std::vector<Option>& _options);

    Routine IEShowNewItem();

    // Picture rule of every option setter: opaque white with a sprite,
    // transparent black without, so an empty option shows nothing.
    static void ApplyPicture(Image* image, const Sprite* sprite);
    // The messages shared with the stand-alone setter.
    static void WarnIndexOutOfBounds(int optionIndex, int length);
    // How many places to fill; logs the count message when they differ.
    static int CountToFill(int supplied, int places);
};

}  // namespace mw
