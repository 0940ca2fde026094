#pragma once
// Rendered sound as a WAV file (16-bit PCM, mono, at the synthesiser's
// rate), for writers to listen to in any player.
#include <string>

#include "platform/audio/Samples.h"

namespace mw::tools {

// The whole file: the 44-byte header, then the samples, little-endian.
std::string WavBytes(const Samples& samples);

}  // namespace mw::tools
