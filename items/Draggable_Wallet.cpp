#include "items/Draggable_Wallet.h"

#include "story/Level.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(Draggable_Wallet) {}

namespace {
void WalletReminder(bool on) {
    if (UIManager* ui = UIManager::instance.get())
        if (GameplayWindow* hud = ui->gameplayWindow.get()) hud->ToggleReminder_Wallet(on);
}
}  // namespace

void Draggable_Wallet::TouchDown(const Gesture& _gesture) {
    ItemDraggable::TouchDown(_gesture);
    if (Level* l = CurrentLevel())
        if (Tutorial* tutorial = l->levelTutorial.get())
            if (!tutorial->elements.empty())
                if (GameObject* hint = tutorial->elements[0].get())
                    if (hint->activeSelf()) hint->SetActive(false);
    WalletReminder(false);
}

void Draggable_Wallet::TouchUp(const Gesture&) {
    Unsubscribe();
    if (!(interacted && canInteract)) {
        RestoreSlot();
        WalletReminder(true);
        return;
    }
    // Over another target it rests where it was let go, until the slot is pressed again.
    if (!OverMainCharacter()) {
        KeepWhereLetGo();
        return;
    }
    if (!Allowed()) {
        // The slot comes back without the thought.
        interacted = false;
        Drop();
        return;
    }
    PlayDropRight();
    Unpause();
    HideBar();
    RemoveItem();
    DestroySlot();
}

}  // namespace mw
