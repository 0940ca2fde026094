#include "platform/audio/Oscillator.h"

#include <cmath>

#include "platform/audio/Samples.h"

namespace mw {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// The noise holds each value for a 32nd of the pitch's cycle, so its pitch
// colours it: low is a rumble, high a hiss.
constexpr double kNoiseSteps = 32;

// The step of an ideal edge minus its smoothed version, over the sample on
// either side of it: subtracting it removes most of the aliasing of a jump.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

Oscillator::Oscillator(Wave wave, uint32_t seed) : wave_(wave) {
    // Spread the seed so that neighbouring seeds sound unrelated; never 0.
    uint32_t z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    state_ = z ? z : 0x6D2B79F5u;
    held_ = Noise();
}

float Oscillator::Noise() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Oscillator::Next(double hz, float duty) {
    const double dt = std::fmin(hz / Samples::kRate, 0.5);
    const double p = phase_;
    float out = 0;
    switch (wave_) {
        case Wave::Square: {
            const double d = duty < 0.01f ? 0.01 : duty > 0.99f ? 0.99 : duty;
            double v = p < d ? 1.0 : -1.0;
            double fall = p - d;
            if (fall < 0) fall += 1;
            v += Blep(p, dt) - Blep(fall, dt);
            out = static_cast<float>(v);
            break;
        }
        case Wave::Sawtooth:
            out = static_cast<float>(1.0 - 2.0 * p + Blep(p, dt));
            break;
        case Wave::Sine:
            out = static_cast<float>(std::sin(kTwoPi * p));
            break;
        case Wave::Triangle:
            // Starts at 0 like the other waves, so a note begins without a step.
            out = static_cast<float>(1.0 - 4.0 * std::fabs(std::fmod(p + 0.25, 1.0) - 0.5));
            break;
        case Wave::Noise:
            noiseStep_ += dt * kNoiseSteps;
            if (noiseStep_ >= 1) {
                noiseStep_ -= std::floor(noiseStep_);
                held_ = Noise();
            }
            out = held_;
            break;
    }
    phase_ += dt;
    if (phase_ >= 1) phase_ -= std::floor(phase_);
    return out;
}

float SoftLimit(float x) {
    constexpr float kKnee = 0.8f, kRoom = 1.0f - kKnee;
    const float a = std::fabs(x);
    if (!(a > kKnee)) return std::isnan(x) ? 0.0f : x;
    const float bent = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
    return x < 0 ? -bent : bent;
}

}  // namespace mw
