#pragma once
// Mixes effects and music into one mono stream at Samples::kRate. Effects
// play on a fixed set of voices (when all are busy the oldest makes way);
// music plays on one channel that loops and cross-fades between pieces.
// Every change of level (volumes, pause, a stolen voice, a change of piece)
// is a short ramp, so nothing clicks. Mix allocates nothing and depends only
// on the calls made before it: the same calls give the same samples.
//
// The mixer keeps pointers to the samples it plays; they must stay put while
// Uses() says so (SoundBank keeps them).
#include <cstdint>

#include "platform/audio/Samples.h"

namespace mw {

class Mixer {
public:
    static constexpr int kVoices = 16;
    // Volumes and pause ramp over this; a stolen voice fades in a quarter of it.
    static constexpr float kRampSeconds = 0.02f;
    static constexpr float kCrossFadeSeconds = 0.25f;

    // Starts an effect at its first sample (once, however often it is
    // asked for before the next Mix).
    void Play(const Samples* samples);
    // The samples already playing keep their place; others cross-fade in
    // (from silence they start at once). nullptr fades the music out.
    void PlayMusic(const Samples* samples, bool loop);
    // 0..1 each.
    void SetVolumes(float effects, float music);
    // Paused, the stream ramps to silence and then stands still: resuming
    // goes on from the same sample.
    void SetPaused(bool paused);
    // Effects started but not mixed yet are dropped (a replay's burst).
    void DropUnheard();

    void Mix(float* out, int frames);
    // For devices: the same, as 16-bit samples.
    void Mix(int16_t* out, int frames);

    // True while any voice or the music may still read `samples`.
    bool Uses(const Samples* samples) const;
    int voicesPlaying() const;
    // Paused and already silent: Mix gives zeros and moves nothing on.
    bool stopped() const { return pause_.gain == 0 && pause_.target == 0; }

private:
    static constexpr int kChunk = 256;
    static constexpr int kMusicSlots = 3;  // one playing, two fading out

    struct Ramp {
        float gain = 1, target = 1;
        float Next(float step) {
            const float d = target - gain;
            gain = d > step ? gain + step : d < -step ? gain - step : target;
            return gain;
        }
    };
    struct Voice {
        const Samples* samples = nullptr;
        int pos = 0;
        uint64_t started = 0;  // order of Play calls: the oldest is stolen first
        float fade = 1;        // tails only
    };
    struct Track {
        const Samples* samples = nullptr;
        int pos = 0;
        bool loop = false;
        Ramp level{0, 0};
    };

    bool EffectsSound() const;
    bool MusicSounds() const;
    void MixChunk(float* out, int n);
    void MixTrack(Track& t, float* into, int n);

    Voice voices_[kVoices];
    Voice tails_[kVoices];  // stolen voices fading out
    Track music_[kMusicSlots];
    Ramp effects_, musicVolume_, pause_;
    uint64_t plays_ = 0;
    float sfx_[kChunk];
    float mus_[kChunk];
    float effectGain_[kChunk];
    float musicGain_[kChunk];
    float wide_[kChunk];  // the float mix the 16-bit path converts
};

}  // namespace mw
