#pragma once
// Renders a SoundEffect to samples: the classic retro-effect synthesiser
// (one oscillator, envelope, pitch slide, vibrato, arpeggio, duty sweep,
// repeat, phaser, low- and high-pass filters). Deterministic: no global
// state, its own noise generator seeded by the effect.
#include "platform/audio/Samples.h"
#include "platform/audio/SoundEffect.h"

namespace mw {

Samples RenderEffect(const SoundEffect& effect);

}  // namespace mw
