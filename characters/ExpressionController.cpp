/*
 * Turns an expression number into a mouth, a pose for both eyebrows and a distress overlay, and a
 * gaze number into a position for both pupils. The two setters are independent, and each checks
 * its number against its tables before changing anything, so a rejected one leaves the face whole.
 * ApplyTemplateChoices replays the two stored ints through them.
 */
#include "characters/ExpressionController.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace mw {

MW_DEFINE_COMPONENT(ExpressionController) {
    t.Field("expression", &ExpressionController::expression);
    t.Field("currentExpression", &ExpressionController::currentExpression);
    t.Field("eyePosition", &ExpressionController::eyePosition);
    t.Field("currentEyePosition", &ExpressionController::currentEyePosition);
    t.Field("L_Eyebrow", &ExpressionController::L_Eyebrow);
    t.Field("R_Eyebrow", &ExpressionController::R_Eyebrow);
    t.Field("L_Pupil", &ExpressionController::L_Pupil);
    t.Field("R_Pupil", &ExpressionController::R_Pupil);
    t.Field("head_distress", &ExpressionController::head_distress);
    t.Field("mouths", &ExpressionController::mouths);
    t.Field("eyebrowTransforms", &ExpressionController::eyebrowTransforms);
    t.Op("SetExpression", &ExpressionController::SetExpression);
    t.Op("SetEyePosition", &ExpressionController::SetEyePosition);
    t.Op("TurnOffMouths", &ExpressionController::TurnOffMouths);
}

// Indexed by the EyePositions value, so the order must match that enum. The three rows go from
// high y to low, and each row from negative x to positive: index 4 is the centre, index 5 is {0.3,
// 0, 0}.
const std::array<Vec3, 9> ExpressionController::eyeVectorPositions = {{
    {-0.23f, 0.12f, 0}, {0, 0.2f, 0},   {0.23f, 0.12f, 0},
    {-0.3f, 0, 0},      {0, 0, 0},      {0.3f, 0, 0},
    {-0.23f, -0.2f, 0}, {0, -0.25f, 0}, {0.23f, -0.2f, 0},
}};

Quat QuatFromEuler(Vec3 degrees) {
    auto about = [](float deg, int axis) {
        // A quaternion takes half the angle, in radians, hence 360 and not 180. For 90 degrees h
        // is about 0.785, which makes w and the axis part both about 0.707.
        float h = deg * 3.14159265358979f / 360.0f;
        Quat q{0, 0, 0, std::cos(h)};
        (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(h);
        return q;
    };
    // The rightmost factor acts first. The product depends on its order, so swapping factors would
    // tilt an eyebrow differently once more than one angle is set.
    return about(degrees.y, 1) * about(degrees.x, 0) * about(degrees.z, 2);
}

Vec3 ExpressionController::PupilPosition(EyePositions _eyePosition) {
    // There is no range check here: the caller must pass a position within the nine, as
    // SetEyePosition does after its own test.
    return eyeVectorPositions[static_cast<size_t>(_eyePosition)];
}

void ExpressionController::SetExpression(Expressions _expression) {
    int e = static_cast<int>(_expression);
    // A timeline int past the template's arrays would leave no mouth or
    // read past the poses: keep the face as it is and say so.
    if (e < 0 || static_cast<size_t>(e) >= mouths.size() || static_cast<size_t>(e) >= eyebrowTransforms.size()) {
        Log::Warning(gameObject().name + ": no mouth or eyebrow pose for expression " + std::to_string(e));
        return;
    }
    expression = e;
    currentExpression = _expression;
    // All mouths go off before one comes on, so the previous mouth need not be known.
    TurnOffMouths();
    if (GameObject* mouth = mouths[static_cast<size_t>(e)].get()) mouth->SetActive(true);
    const EyeBrowInfo& pose = eyebrowTransforms[static_cast<size_t>(e)];
    if (GameObject* brow = L_Eyebrow.get()) {
        // Blink also moves the eyebrows. A pose set here during a blink differs from its shut
        // pose, and so Blink does not overwrite it when the eyes open.
        brow->transform().localPosition = pose.L_pos;
        brow->transform().localRotation = QuatFromEuler(pose.L_euler);
    }
    if (GameObject* brow = R_Eyebrow.get()) {
        brow->transform().localPosition = pose.R_pos;
        brow->transform().localRotation = QuatFromEuler(pose.R_euler);
    }
    // Set on each accepted change, so leaving DISTRESS hides the overlay again.
    if (GameObject* overlay = head_distress.get()) overlay->SetActive(_expression == Expressions::DISTRESS);
}

void ExpressionController::SetEyePosition(EyePositions _eyePosition) {
    int p = static_cast<int>(_eyePosition);
    if (p < 0 || static_cast<size_t>(p) >= eyeVectorPositions.size()) {
        Log::Warning(gameObject().name + ": no gaze position " + std::to_string(p));
        return;
    }
    eyePosition = p;
    currentEyePosition = _eyePosition;
    for (const Ref<GameObject>* pupil : {&L_Pupil, &R_Pupil})
        if (GameObject* go = pupil->get()) go->transform().localPosition = PupilPosition(_eyePosition);
}

void ExpressionController::TurnOffMouths() {
    for (const Ref<GameObject>& mouth : mouths)
        if (GameObject* go = mouth.get()) go->SetActive(false);
}

void ExpressionController::ApplyTemplateChoices() {
    // A rejected expression does not hold back the gaze: the next call still runs.
    SetExpression(static_cast<Expressions>(expression));
    SetEyePosition(static_cast<EyePositions>(eyePosition));
}

}  // namespace mw
