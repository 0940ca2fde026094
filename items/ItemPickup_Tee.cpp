#include "items/ItemPickup_Tee.h"

namespace mw {

MW_DEFINE_COMPONENT(ItemPickup_Tee) {}

}  // namespace mw
