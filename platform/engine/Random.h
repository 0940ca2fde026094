#pragma once
// The one seeded random source. The mapping from bits to numbers is our own
// (not the standard library's distributions) so that desktop, browser and
// tests draw the same numbers from the same seed.
#include <cstdint>

namespace mw {

class Rng {
public:
    explicit Rng(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Real number from `min` to `max`, both inclusive.
    float Range(float min, float max);
    // Whole number from `min` inclusive to `max` exclusive; `min` when the range is empty.
    int Range(int min, int max);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// Draws from the running engine's source (or a process-wide one without an engine).
struct Random {
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value();  // 0 to 1, both inclusive
};

}  // namespace mw
