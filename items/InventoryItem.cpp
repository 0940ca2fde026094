/*
 * Starts an entry from its record alone, with uiItem still empty.
 */
#include "items/InventoryItem.h"

namespace mw {

InventoryItem::InventoryItem(const ScriptableItem* _item) : scriptableItem(_item) {}

}  // namespace mw
