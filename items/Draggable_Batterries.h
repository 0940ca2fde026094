#pragma once
// The taser's batteries: right only on the main character while he holds the
// taser, in the level position named by levelsAllowed[0]. The taser is then
// kept rather than given back.
#include "items/ItemDraggable.h"

namespace mw {

class Draggable_Batterries : public ItemDraggable {
    MW_COMPONENT(Draggable_Batterries, ItemDraggable)
public:
    int optionValue = 0;
    const ScriptableLevel* nextScriptable = nullptr;

    void TouchUp(const Gesture& _gesture) override;

private:
    bool InAllowedLevel() const;
};

}  // namespace mw
