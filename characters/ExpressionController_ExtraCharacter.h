#pragma once
// A secondary character's face: one whole face object per expression.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "story/StoryEnums.h"

namespace mw {

class ExpressionController_ExtraCharacter : public Component {
    MW_COMPONENT(ExpressionController_ExtraCharacter, Component)
public:
    int expression = 0;  // the template's choice, as an Expressions_Extra value
    Expressions_Extra currentExpression = Expressions_Extra::SURPRISE;
    std::vector<Ref<GameObject>> extraExpressions;  // one per Expressions_Extra value

    void SetExpression(Expressions_Extra _expression);
    void TurnOffAllExpressions();
    // Shows `expression` as written (what an editor shows, and what the
    // director runs after writing the field).
    void ApplyTemplateChoices();
};

}  // namespace mw
