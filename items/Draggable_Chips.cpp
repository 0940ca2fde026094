/*
 * Handles the chips from touch to release. TouchDown hides the reminder, and a release over
 * nothing restores the slot and shows it again. A release over something other than an allowed
 * main character goes straight to Drop, with neither reminder nor reward.
 */
#include "items/Draggable_Chips.h"

#include "items/ItemPickUp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(Draggable_Chips) {}

namespace {
void ChipsReminder(bool on) {
    if (UIManager* ui = UIManager::instance.get())
        if (GameplayWindow* hud = ui->gameplayWindow.get()) hud->ToggleReminder_Chips(on);
}
}  // namespace

void Draggable_Chips::TouchDown(const Gesture& _gesture) {
    ItemDraggable::TouchDown(_gesture);
    ChipsReminder(false);
}

void Draggable_Chips::TouchUp(const Gesture&) {
    if (!interacted) {
        RestoreSlot();
        ChipsReminder(true);
    } else if (OverMainCharacter() && Allowed()) {
        Unpause();
        HideBar();
        for (ItemPickUp* p : gameObject().scene().FindObjectsOfType<ItemPickUp>()) p->interactable = true;
        isRight = true;
    }
    Drop();
}

}  // namespace mw
