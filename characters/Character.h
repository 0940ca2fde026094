#pragma once
// The main character: its balloon, body controller, hands with held items,
// and the reactions its level's timeline triggers by animation event.
#include <string>
#include <vector>

#include "characters/Blink.h"
#include "characters/ExpressionController.h"
#include "characters/OutfitController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "story/StoryEnums.h"
#include "ui/DialogueBoxUI.h"

namespace mw {

class ScriptableItem;

class Character : public Component {
    MW_COMPONENT(Character, Component)
public:
    std::string characterName;
    Color characterColor;
    Ref<OutfitController> outfitController;
    Ref<DialogueBoxUI> dialogueBalloon;
    Ref<ExpressionController> expression;
    Ref<Blink> blink;
    Ref<Animator> anmtr;
    Ref<Animator> slapee;  // may be empty
    Ref<GameObject> tradeParent;
    Ref<GameObject> objectToTrade;
    Ref<Animator> shootee;
    // Indexed by Side; each has one child per PickableItems value, in order.
    std::vector<Ref<GameObject>> Hands;
    Side handSide = Side::LEFT;
    PickableItems currentPickableItem = PickableItems::NONE;
    bool willReturnHeldItem = false;
    const ScriptableItem* returnedItem = nullptr;
    Ref<GameObject> currentGOInHand;  // the pickup tapped last

    // Shows `_item` in the hand `handSide`, emptying both hands first.
    void PickItem(PickableItems _item);
    void TurnOffItemsInHand();
    void TurnOffSceneObject();
    void SlapCharacter();
    void ShootCharacter();
    void TradeCharacter();
    void TriggerText(const std::string& _text);
};

}  // namespace mw
