#pragma once
// One band-limited oscillator of a Wave, stepped a sample at a time, with
// its own noise generator so that rendering stays deterministic.
#include <cstdint>

#include "platform/audio/SoundEffect.h"

namespace mw {

class Oscillator {
public:
    Oscillator(Wave wave, uint32_t seed);

    // The next sample (-1..1) at `hz`; duty is the square's high part (0..1).
    float Next(double hz, float duty);

private:
    float Noise();

    Wave wave_;
    double phase_ = 0;      // 0..1 through the cycle
    double noiseStep_ = 0;  // 0..1 until the noise holds a new value
    float held_ = 0;
    uint32_t state_;
};

// Keeps a sum inside -1..1 without a hard edge: untouched up to 0.8, then
// bent smoothly towards 1, which it never reaches.
float SoftLimit(float x);

}  // namespace mw
