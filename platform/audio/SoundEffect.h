#pragma once
// A sound effect written as synthesis parameters, in the units a writer
// hears: seconds, hertz, octaves. Rendered to samples by EffectSynth; the
// same record always gives the same samples.
//
//   {"type": "SoundEffect", "id": "sfx/pickup", "wave": "square",
//    "frequency": 660, "slide": 1.5, "attack": 0, "sustain": 0.05, "decay": 0.12,
//    "duty": 0.3, "volume": 0.5}
#include <cstdint>

#include "platform/engine/Record.h"

namespace mw {

enum class Wave { Square, Sawtooth, Sine, Triangle, Noise };
MW_ENUM_NAMES(Wave, {"square", 0}, {"sawtooth", 1}, {"sine", 2}, {"triangle", 3}, {"noise", 4})

class SoundEffect : public Record {
    MW_RECORD(SoundEffect, Record)
public:
    Wave wave = Wave::Square;
    // Envelope, in seconds; punch lifts the start of the sustain (0..1).
    float attack = 0;
    float sustain = 0.1f;
    float punch = 0;
    float decay = 0.2f;
    // Pitch: the start in Hz, a slide in octaves a second and its change in
    // octaves a second squared; the sound stops when it falls below minFrequency (0: never).
    float frequency = 440;
    float minFrequency = 0;
    float slide = 0;
    float slideAccel = 0;
    // Vibrato: depth as a fraction of the pitch, speed in Hz.
    float vibratoDepth = 0;
    float vibratoSpeed = 0;
    // Arpeggio: the pitch is multiplied by `arpeggio` once `arpeggioTime` seconds have passed (0: never).
    float arpeggio = 0;
    float arpeggioTime = 0;
    // Square wave duty (0..1) and its change a second.
    float duty = 0.5f;
    float dutySweep = 0;
    // The pitch settings start over every `repeat` seconds (0: never).
    float repeat = 0;
    // Phaser: offset in milliseconds and its change a second.
    float phaserOffset = 0;
    float phaserSweep = 0;
    // Filters: cut-offs in Hz (0: filter off), sweeps as a factor a second, resonance 0..1.
    float lowPass = 0;
    float lowPassSweep = 0;
    float resonance = 0;
    float highPass = 0;
    float highPassSweep = 0;
    float volume = 0.5f;  // 0..1
    int32_t seed = 1;     // of the noise wave

    // Refuses values out of range, naming the field.
    Status Validate() const override;
    // attack + sustain + decay, in seconds (before any minFrequency cut).
    float Length() const { return attack + sustain + decay; }
};

}  // namespace mw
