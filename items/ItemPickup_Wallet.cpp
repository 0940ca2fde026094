/*
 * When the wallet can be taken, the base pickup runs first; the level is unpaused after it
 * returns.
 */
#include "items/ItemPickup_Wallet.h"

#include "story/LevelManager.h"

namespace mw {

MW_DEFINE_COMPONENT(ItemPickup_Wallet) {}

void ItemPickup_Wallet::OnPointerDown(const PointerEventData& _data) {
    if (interactable) ItemPickUp::OnPointerDown(_data);
    Unpause();
}

void ItemPickup_Wallet::Unpause() { LevelManager::SetPauseCurrentLevel(false); }

}  // namespace mw
