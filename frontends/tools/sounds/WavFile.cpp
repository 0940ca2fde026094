/*
 * Packs rendered samples into the bytes of a WAV file: the header fields go out in file order,
 * then each sample as a 16-bit integer.
 */
#include "frontends/tools/sounds/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mw::tools {
namespace {

void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WavBytes(const Samples& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.data.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out the eight bytes before its end: 44 - 8 = 36.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);  // the format block's size
    Put(out, 1, 2);   // PCM
    Put(out, 1, 2);   // mono
    Put(out, Samples::kRate, 4);
    Put(out, Samples::kRate * 2, 4);  // bytes a second
    Put(out, 2, 2);                   // bytes a frame
    Put(out, 16, 2);                  // bits a sample
    out += "data";
    Put(out, dataBytes, 4);
    for (float v : samples.data) {
        // NaN would pass through the clamp and has no integer value, so it becomes silence; 0.5
        // gives 16384, -1 gives -32767.
        const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        const auto s = static_cast<int16_t>(std::lround(clamped * 32767.0f));
        Put(out, static_cast<uint16_t>(s), 2);
    }
    return out;
}

}  // namespace mw::tools
