#include "items/RottenFood.h"

namespace mw {

MW_DEFINE_COMPONENT(RottenFood) {
    t.Field("isEaten", &RottenFood::isEaten);
    t.Field("rottenFoodComment", &RottenFood::rottenFoodComment);
}

void RottenFood::OnEnable() { isEaten = false; }

void RottenFood::OnPointerDown(const PointerEventData&) {
    if (!canInteract || isEaten || !canTriggerDialogue) return;
    RestartCooldown();
    Branch(0, rottenFoodComment);
}

}  // namespace mw
