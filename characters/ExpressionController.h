#pragma once
// The main character's face: one mouth per expression, eyebrows posed per
// expression, pupils at one of nine gaze positions.
#include <array>
#include <vector>

#include "characters/EyeBrowInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "story/StoryEnums.h"

namespace mw {

class ExpressionController : public Component {
    MW_COMPONENT(ExpressionController, Component)
public:
    int expression = 0;  // the template's choice, as an Expressions value
    Expressions currentExpression = Expressions::MAD;
    int eyePosition = 0;  // the template's choice, as an EyePositions value
    EyePositions currentEyePosition = EyePositions::TOP_LEFT;
    Ref<GameObject> L_Eyebrow;
    Ref<GameObject> R_Eyebrow;
    Ref<GameObject> L_Pupil;
    Ref<GameObject> R_Pupil;
    Ref<GameObject> head_distress;  // shown only for DISTRESS
    std::vector<Ref<GameObject>> mouths;        // one per Expressions value
    std::vector<EyeBrowInfo> eyebrowTransforms;  // one per Expressions value

    void SetExpression(Expressions _expression);
    void SetEyePosition(EyePositions _eyePosition);
    void TurnOffMouths();
    // Shows `expression` and `eyePosition` as written (what an editor shows,
    // and what the director runs after writing those fields).
    void ApplyTemplateChoices();

    // The pupils' local position for a gaze.
    static Vec3 PupilPosition(EyePositions _eyePosition);

private:
    static const std::array<Vec3, 9> eyeVectorPositions;
};

// A rotation from Euler angles in degrees, about z, then x, then y.
Quat QuatFromEuler(Vec3 degrees);

}  // namespace mw
