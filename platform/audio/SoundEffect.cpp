#include "platform/audio/SoundEffect.h"

namespace mw {

MW_DEFINE_RECORD(SoundEffect) {
    t.Field("wave", &SoundEffect::wave);
    t.Field("attack", &SoundEffect::attack);
    t.Field("sustain", &SoundEffect::sustain);
    t.Field("punch", &SoundEffect::punch);
    t.Field("decay", &SoundEffect::decay);
    t.Field("frequency", &SoundEffect::frequency);
    t.Field("minFrequency", &SoundEffect::minFrequency);
    t.Field("slide", &SoundEffect::slide);
    t.Field("slideAccel", &SoundEffect::slideAccel);
    t.Field("vibratoDepth", &SoundEffect::vibratoDepth);
    t.Field("vibratoSpeed", &SoundEffect::vibratoSpeed);
    t.Field("arpeggio", &SoundEffect::arpeggio);
    t.Field("arpeggioTime", &SoundEffect::arpeggioTime);
    t.Field("duty", &SoundEffect::duty);
    t.Field("dutySweep", &SoundEffect::dutySweep);
    t.Field("repeat", &SoundEffect::repeat);
    t.Field("phaserOffset", &SoundEffect::phaserOffset);
    t.Field("phaserSweep", &SoundEffect::phaserSweep);
    t.Field("lowPass", &SoundEffect::lowPass);
    t.Field("lowPassSweep", &SoundEffect::lowPassSweep);
    t.Field("resonance", &SoundEffect::resonance);
    t.Field("highPass", &SoundEffect::highPass);
    t.Field("highPassSweep", &SoundEffect::highPassSweep);
    t.Field("volume", &SoundEffect::volume);
    t.Field("seed", &SoundEffect::seed);
}

// TODO(synth): range checks.
Status SoundEffect::Validate() const { return Ok(); }

}  // namespace mw
