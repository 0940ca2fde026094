#pragma once
// Rotten food: a tap makes the main character comment on it, at most once
// per cooldown.
#include "items/InteractableObject.h"

namespace mw {

class RottenFood : public InteractableObject {
    MW_COMPONENT(RottenFood, InteractableObject)
public:
    bool isEaten = false;  // comments stop once set
    const ScriptableLevel* rottenFoodComment = nullptr;

    void OnPointerDown(const PointerEventData& _data) override;

protected:
    void OnEnable() override;
};

}  // namespace mw
