/*
 * Produces one PCG32 stream per generator and maps it to float and int ranges. Every draw advances
 * the state, so an extra draw shifts all later results. The static Random functions use the
 * current engine's generator, or a fallback seeded with 1.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

namespace mw {

// PCG32 (XSH RR), a small generator with good statistics.
void Rng::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t Rng::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

float Rng::Range(float min, float max) {
    double u = static_cast<double>(NextU32()) / 4294967295.0;  // both ends reachable
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Rng::Range(int min, int max) {
    // Returns without drawing, so an empty range leaves the sequence untouched.
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales without a modulo: for Range(0, 10) a draw of 0x80000000 gives 5.
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

namespace {
Rng& Fallback() {
    static Rng rng(1);
    return rng;
}
Rng& Source() {
    Engine* e = Engine::Current();
    return e ? e->random() : Fallback();
}
}  // namespace

float Random::Range(float min, float max) { return Source().Range(min, max); }
int Random::Range(int min, int max) { return Source().Range(min, max); }
float Random::value() { return Source().Range(0.0f, 1.0f); }

}  // namespace mw
