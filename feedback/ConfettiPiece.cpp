/*
 * Animates one confetti piece frame by frame: fade, fall, drag, spin and flip, then destruction.
 * The age in timer_ is read throughout Update and advanced last, so the first frame shows the
 * piece at age zero.
 */
#include "feedback/ConfettiPiece.h"

#include <cmath>

#include "platform/canvas/RectTransform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace mw {

MW_DEFINE_COMPONENT(ConfettiPiece) {
    t.Field("image", &ConfettiPiece::image);
    t.Field("color", &ConfettiPiece::color);
    t.Field("velocity", &ConfettiPiece::velocity);
    t.Field("gravity", &ConfettiPiece::gravity);
    t.Field("drag", &ConfettiPiece::drag);
    t.Field("rotationSpeed", &ConfettiPiece::rotationSpeed);
    t.Field("flipSpeed", &ConfettiPiece::flipSpeed);
    t.Field("lifetime", &ConfettiPiece::lifetime);
    t.Field("alphaOverLifetime", &ConfettiPiece::alphaOverLifetime);
    t.Field("still", &ConfettiPiece::still);
}

void ConfettiPiece::Update() {
    if (still) return;
    const float dt = Time::deltaTime();
    const float k = lifetime > 0 ? timer_ / lifetime : 1;
    if (Image* i = image.get()) {
        i->color = color;
        // Scales the alpha of the stored `color`, not of the image, so the fade does not compound
        // from frame to frame.
        i->color.a = color.a * Clamp01(alphaOverLifetime.Evaluate(k));
    }
    velocity.y -= gravity * dt;
    // Never past a stop, however long the frame.
    const float slow = drag * dt < 1 ? 1 - drag * dt : 0;
    // With drag 2.2, a frame of 0.1 s keeps 0.78 of the speed. A frame of 0.5 s would give -0.1
    // and send the piece backwards, hence the floor at 0.
    velocity = velocity * slow;
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->anchoredPosition = rt->anchoredPosition + velocity * dt;
    transform().localRotation = transform().localRotation * Quat::FromZDegrees(rotationSpeed * dt);
    // A flat piece turning over: it narrows to an edge and widens again.
    transform().localScale.x = std::fabs(std::cos(flipSpeed * timer_));

    if (timer_ > lifetime) gameObject().scene().Destroy(&gameObject());
    timer_ += dt;
}

}  // namespace mw
