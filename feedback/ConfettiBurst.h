#pragma once
// Confetti over a canvas rectangle: when its object is switched on, a burst
// of pieces in `colors` flies up from `origin`, then falls, spinning, for a
// couple of seconds. With the reduced motion comfort some of the same pieces
// lie still in two rows above the result's words instead. Switching the object off
// takes every piece away.
//
//   {"type": "ConfettiBurst", "colors": [[0.3, 0.8, 0.4, 1], [1, 0.85, 0.2, 1]],
//    "quantity": [60, 70], "origin": [0.5, 0.65], "angle": [55, 125],
//    "startSpeed": [900, 1800], "gravity": 1400, "drag": 2.2, "lifetime": [1.8, 2.6],
//    "rotationSpeed": [-540, 540], "flipSpeed": [4, 12], "pieceSize": [30, 16],
//    "sizeScale": [0.7, 1.3], "alphaOverLifetime": [[0, 1], [0.75, 1], [1, 0]]}
//
// Ranges hold the minimum in x and the maximum in y (a draw of its own
// seeded source, both ends included); `origin` is a fraction of the
// rectangle; `angle` is in degrees from the rightward direction, turning
// upwards; speeds and sizes are reference pixels. Each piece is a plain
// rectangle of its colour, or `sprite` tinted by it.
#include <vector>

#include "feedback/RewardParticle.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/render/Sprite.h"

namespace mw {

class ConfettiBurst : public Component {
    MW_COMPONENT(ConfettiBurst, Component)
public:
    std::vector<Color> colors;  // empty: white
    const Sprite* sprite = nullptr;
    Vec2 quantity{60, 70};        // pieces per burst: the whole part of the draw
    Vec2 origin{0.5f, 0.65f};
    Vec2 angle{55, 125};          // degrees
    Vec2 startSpeed{900, 1800};   // pixels per second
    float gravity = 1400;         // pixels per second²
    float drag = 2.2f;            // per second
    Vec2 lifetime{1.8f, 2.6f};    // seconds
    Vec2 rotationSpeed{-540, 540};
    Vec2 flipSpeed{4, 12};        // radians per second
    Vec2 pieceSize{30, 16};
    Vec2 sizeScale{0.7f, 1.3f};
    FloatCurve alphaOverLifetime;
    bool burstOnEnable = true;
    // Confetti is decoration: it draws from a source of its own, seeded
    // afresh for each burst, so a won result does not shift the numbers the
    // story draws after it, and every burst looks the same.
    int seed = 7;

    // Pieces of the last burst or still arrangement still on screen.
    std::vector<Ref<GameObject>> pieces;
    int LivePieces() const;

    void Burst();
    // Pieces like the burst's, laid still in two rows high on the rectangle.
    void LayStill();
    void Clear();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GameObject* MakePiece(int index, Vec2 position, float size);
    float Draw(Vec2 range);

    Rng rng_;
};

}  // namespace mw
