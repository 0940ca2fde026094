/*
 * Shows one of a character's whole-face objects by hiding them all and switching on the one that
 * the number selects. The number is stored as an int and as an enum value, both written only after
 * the range check, and ApplyTemplateChoices replays the int.
 */
#include "characters/ExpressionController_ExtraCharacter.h"

#include <string>

#include "platform/log/Log.h"

namespace mw {

MW_DEFINE_COMPONENT(ExpressionController_ExtraCharacter) {
    t.Field("expression", &ExpressionController_ExtraCharacter::expression);
    t.Field("currentExpression", &ExpressionController_ExtraCharacter::currentExpression);
    t.Field("extraExpressions", &ExpressionController_ExtraCharacter::extraExpressions);
    t.Op("SetExpression", &ExpressionController_ExtraCharacter::SetExpression);
    t.Op("TurnOffAllExpressions", &ExpressionController_ExtraCharacter::TurnOffAllExpressions);
}

void ExpressionController_ExtraCharacter::SetExpression(Expressions_Extra _expression) {
    int e = static_cast<int>(_expression);
    // Past the template's faces the character would show none: keep it as is.
    if (e < 0 || static_cast<size_t>(e) >= extraExpressions.size()) {
        Log::Warning(gameObject().name + ": no face for expression " + std::to_string(e));
        return;
    }
    expression = e;
    currentExpression = _expression;
    // Hiding must come first, or it would blank the new face too. With three faces, choosing 2
    // turns 0, 1 and 2 off and then 2 on.
    TurnOffAllExpressions();
    if (GameObject* face = extraExpressions[static_cast<size_t>(e)].get()) face->SetActive(true);
}

// Leaves both expression fields as they were, so ApplyTemplateChoices can bring the same face
// back.
void ExpressionController_ExtraCharacter::TurnOffAllExpressions() {
    for (const Ref<GameObject>& face : extraExpressions)
        if (GameObject* go = face.get()) go->SetActive(false);
}

void ExpressionController_ExtraCharacter::ApplyTemplateChoices() {
    SetExpression(static_cast<Expressions_Extra>(expression));
}

}  // namespace mw
