#include "platform/audio/EffectSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Oscillator.h"

namespace mw {
namespace {

constexpr double kRate = Samples::kRate;
constexpr double kPi = 3.141592653589793;
// The highest cut-off a filter takes: just under half the rate, where the
// filter's warp would run off to infinity.
constexpr double kTopCutoff = kRate * 0.45;
constexpr double kLowestHz = 1;
constexpr double kTopHz = kRate * 0.5;
// Fades that keep the mixer from hearing a step at either end.
constexpr double kFadeIn = 0.001;
constexpr double kFadeOut = 0.005;
constexpr float kPhaserGain = 0.7f;

// Two-pole state-variable filter (trapezoidal form): stable at any cut-off
// and under fast sweeps.
class Svf {
public:
    void Set(double hz, double damping) {
        const double g = std::tan(kPi * std::clamp(hz, 10.0, kTopCutoff) / kRate);
        g_ = g;
        k_ = damping;
        a1_ = 1 / (1 + g * (g + damping));
    }
    // Low-pass and high-pass outputs of one input sample.
    void Step(double in, double& low, double& high) {
        const double v1 = a1_ * (s1_ + g_ * (in - s2_));
        const double v2 = s2_ + g_ * v1;
        s1_ = 2 * v1 - s1_;
        s2_ = 2 * v2 - s2_;
        low = v2;
        high = in - k_ * v1 - v2;
    }

private:
    double g_ = 0, k_ = 1.414, a1_ = 0;
    double s1_ = 0, s2_ = 0;
};

// The attack / sustain (+punch) / decay envelope at time t.
double Envelope(const SoundEffect& e, double t) {
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.sustain) return 1 + e.punch * (1 - t / e.sustain);
    t -= e.sustain;
    if (t < e.decay) return 1 - t / e.decay;
    return 0;
}

// A cut-off swept by a factor a second (0: held).
double Swept(double hz, double factor, double t) { return factor > 0 ? hz * std::pow(factor, t) : hz; }

}  // namespace

Samples RenderEffect(const SoundEffect& e) {
    Samples out;
    const double length = std::max(0.0, static_cast<double>(e.Length()));
    const size_t count = static_cast<size_t>(std::ceil(length * kRate));
    out.data.reserve(count);

    Oscillator osc(e.wave, static_cast<uint32_t>(e.seed));
    Svf lowPass, highPass;
    const bool lowOn = e.lowPass > 0, highOn = e.highPass > 0;
    // Resonance narrows the damping from flat (√2) to a ringing peak.
    const double lowDamping = 1.414 * (1 - 0.95 * std::clamp(static_cast<double>(e.resonance), 0.0, 1.0));

    const bool phaserOn = e.phaserOffset != 0 || e.phaserSweep != 0;
    std::vector<float> delay(phaserOn ? 2048 : 0, 0.0f);  // 2048 samples hold more than the 45 ms allowed
    size_t write = 0;

    for (size_t i = 0; i < count; ++i) {
        const double t = i / kRate;
        // The pitch settings start over on each repeat; vibrato runs on.
        const double local = e.repeat > 0 ? std::fmod(t, static_cast<double>(e.repeat)) : t;
        const double octaves = e.slide * local + 0.5 * e.slideAccel * local * local;
        double hz = e.frequency * std::exp2(octaves);
        if (e.arpeggio > 0 && e.arpeggioTime > 0 && local >= e.arpeggioTime) hz *= e.arpeggio;
        if (e.minFrequency > 0 && hz < e.minFrequency) break;
        if (e.vibratoDepth > 0) hz *= 1 + e.vibratoDepth * std::sin(2 * kPi * e.vibratoSpeed * t);
        hz = std::clamp(hz, kLowestHz, kTopHz);

        const float duty = std::clamp(e.duty + e.dutySweep * static_cast<float>(local), 0.0f, 1.0f);
        double s = osc.Next(hz, duty) * Envelope(e, t);

        if (lowOn || highOn) {
            double low, high;
            if (lowOn) {
                lowPass.Set(Swept(e.lowPass, e.lowPassSweep, t), lowDamping);
                lowPass.Step(s, low, high);
                s = low;
            }
            if (highOn) {
                highPass.Set(Swept(e.highPass, e.highPassSweep, t), 1.414);
                highPass.Step(s, low, high);
                s = high;
            }
        }
        if (phaserOn) {
            const double ms = std::clamp(e.phaserOffset + e.phaserSweep * t, 0.0, 45.0);
            const double back = ms * 0.001 * kRate;
            const size_t whole = static_cast<size_t>(back);
            const double frac = back - whole;
            const size_t n = delay.size();
            delay[write] = static_cast<float>(s);
            const float a = delay[(write + n - whole) % n], b = delay[(write + n - whole - 1) % n];
            write = (write + 1) % n;
            s = (s + a + (b - a) * frac) * kPhaserGain;
        }
        out.data.push_back(static_cast<float>(s * e.volume));
    }

    const size_t n = out.data.size();
    const size_t in = std::min(n, static_cast<size_t>(kFadeIn * kRate));
    const size_t fade = std::min(n, static_cast<size_t>(kFadeOut * kRate));
    for (size_t i = 0; i < in; ++i) out.data[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < fade; ++i) out.data[n - 1 - i] *= static_cast<float>(i) / fade;
    for (float& v : out.data) v = SoftLimit(v);
    return out;
}

}  // namespace mw
