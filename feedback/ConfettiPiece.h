#pragma once
// One piece of confetti on a canvas: thrown out by its burst, it slows in
// the air, falls, spins and flips, fades by its age and destroys itself on
// the first frame its age exceeds its lifetime. A still piece (the reduced
// motion comfort) neither moves nor ages.
//
// The burst (ConfettiBurst) sets every field; positions are reference
// pixels from the bottom left of the burst's rectangle, y up.
#include "feedback/RewardParticle.h"
#include "platform/canvas/Image.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mw {

class ConfettiPiece : public Component {
    MW_COMPONENT(ConfettiPiece, Component)
public:
    Ref<Image> image;
    Color color = Color::White();
    Vec2 velocity;            // reference pixels per second
    float gravity = 0;        // pixels per second², downward
    float drag = 0;           // per second: the air slows the piece towards its falling speed
    float rotationSpeed = 0;  // degrees per second
    float flipSpeed = 0;      // radians per second of the turn that narrows it
    float lifetime = 0;       // seconds
    FloatCurve alphaOverLifetime;
    bool still = false;

    float timer() const { return timer_; }

protected:
    void Update() override;

private:
    float timer_ = 0;
};

}  // namespace mw
