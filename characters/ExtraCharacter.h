#pragma once
// A secondary character of a level (or the hub's officer).
#include <string>

#include "characters/Blink_ExtraCharacter.h"
#include "characters/ExpressionController_ExtraCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "story/StoryEnums.h"
#include "ui/DialogueBoxUI.h"

namespace mw {

class ExtraCharacter : public Component {
    MW_COMPONENT(ExtraCharacter, Component)
public:
    std::string characterName;
    Color characterColor;
    // Content writes it as "extraType": "type" names a component's kind.
    ExtraCharacterType extraType = ExtraCharacterType::Boss;
    Ref<DialogueBoxUI> dialogueBalloon;
    Ref<ExpressionController_ExtraCharacter> expression;
    Ref<Blink_ExtraCharacter> blink;
    Ref<Animator> anmtr;
    Ref<Animator> slapee;

    void SlapCharacter();
};

}  // namespace mw
