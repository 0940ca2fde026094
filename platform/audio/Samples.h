#pragma once
// Rendered sound: mono samples in -1..1 at a fixed rate.
#include <vector>

namespace mw {

struct Samples {
    static constexpr int kRate = 22050;  // enough for retro sounds, a quarter of the memory of 44.1 kHz stereo
    std::vector<float> data;
    float Seconds() const { return static_cast<float>(data.size()) / kRate; }
};

}  // namespace mw
