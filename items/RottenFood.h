#pragma once
// Rotten food: a tap makes the main character comment on it, at most once
// per cooldown. Screen readers hear the look before the comment.
#include "items/InteractableObject.h"

namespace mw {

class RottenFood : public InteractableObject {
    MW_COMPONENT(RottenFood, InteractableObject)
public:
    bool isEaten = false;  // comments stop once set
    const ScriptableLevel* rottenFoodComment = nullptr;
    // Said as a comment starts; empty: "You look at the sandwich."
    std::string commentAnnouncement;

    void OnPointerDown(const PointerEventData& _data) override;

protected:
    void OnEnable() override;
    bool StillActs() const override { return !isEaten; }
};

}  // namespace mw
