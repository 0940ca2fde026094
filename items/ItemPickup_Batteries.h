#pragma once
// A battery of a set that must all be collected. The last one branches to
// `finish` and raises "Finish" a second later; a tap on a battery that may
// not be taken yet branches to a wrong beat. With `warningsBeforeLoss`, the
// first such taps that would lose (the level's batteries count them
// together) only have the level's extra character `warningSpeaker` say
// `warningLine`, with a warning haptic; the story stays where it is.
#include <string>

#include "items/ItemPickUp.h"
#include "platform/engine/Routine.h"
#include "ui/DialogueBoxUI.h"
#include "ui/ShownTexts.h"

namespace mw {

class ItemPickup_Batteries : public ItemPickUp {
    MW_COMPONENT(ItemPickup_Batteries, ItemPickUp)
public:
    const ScriptableLevel* wrong = nullptr;
    const ScriptableLevel* more = nullptr;
    const ScriptableLevel* finish = nullptr;
    const ScriptableLevel* wrongWhileChips = nullptr;
    const ScriptableItem* chipsToCompare = nullptr;
    int optionValue = 0;
    int warningsBeforeLoss = 0;
    std::string warningLine = Shown("Hands off my batteries! Once more and I call the cops.");
    int warningSpeaker = 0;      // among the level's extra characters
    float warningSeconds = 3;    // the line stays up this long

    // Warnings the batteries of the current level have given.
    static int WarningsGiven();

    void OnPointerDown(const PointerEventData& _data) override;

    // Where saved level `_level` sits among `_templateCount` level templates
    // for the battery scenes: L - floor(L / (n - 1)) * (n - 1), clamped to
    // [0, n - 1]. With one template (or none) the only position is 0.
    static float LevelPosition(int _level, int _templateCount);

protected:
    // A battery keeps the sprite of its template.
    void Awake() override {}

private:
    void CountBattery();
    void WrongBattery();
    void Warn();
    Routine IEHideWarning(Ref<DialogueBoxUI> _balloon);

    int warned_ = 0;
};

}  // namespace mw
