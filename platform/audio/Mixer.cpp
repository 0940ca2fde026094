/*
 * Mixes effects and music into a single channel of samples, ramping levels so that changes do not
 * click. Play and PlayMusic only fill slots with pointers to samples; the Mix calls read them,
 * advance positions and free slots that have ended or faded out. An effect pushed out of its voice
 * goes on in a tail slot while it fades. Volumes and the pause are ramps stepped once per sample
 * in MixChunk, and once a pause has reached silence the positions stand still.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Oscillator.h"

namespace mw {
namespace {

constexpr float kRampStep = 1.0f / (Mixer::kRampSeconds * Samples::kRate);
// Four times the ramp's step, so a tail is gone in a quarter of kRampSeconds.
constexpr float kTailStep = 4 * kRampStep;
constexpr float kFadeStep = 1.0f / (Mixer::kCrossFadeSeconds * Samples::kRate);

int Length(const Samples* s) { return static_cast<int>(s->data.size()); }

float Level01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void Mixer::Play(const Samples* samples) {
    // An effect of a moment the player did not hear stays unheard.
    if (!samples || samples->data.empty() || pause_.target == 0) return;
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        // Started twice before a sample of it is heard, it would only be louder.
        if (v.samples == samples && v.pos == 0) return;
        // The scan goes on after the first free slot, since a later voice may hold the same
        // samples unheard.
        if (!v.samples && !slot) slot = &v;
    }
    if (!slot) {
        // With no free voice, the one started longest ago gives way. It moves to an empty tail
        // slot (ranked as -1) or else replaces the quietest tail: of fades 0.6 and 0.2, the 0.2
        // goes.
        slot = std::min_element(std::begin(voices_), std::end(voices_),
                                [](const Voice& a, const Voice& b) { return a.started < b.started; });
        Voice* tail = std::min_element(std::begin(tails_), std::end(tails_), [](const Voice& a, const Voice& b) {
            return (a.samples ? a.fade : -1.0f) < (b.samples ? b.fade : -1.0f);
        });
        *tail = *slot;
        tail->fade = 1;
    }
    *slot = Voice{samples, 0, ++plays_, 1};
}

// A null or empty piece fades out whatever plays. A piece that still holds a track, even one
// fading out, rises again from its present gain. Otherwise it takes an empty track or the
// quietest, and starts at gain 0 for a cross-fade if something is heard, or at 1 over silence.
void Mixer::PlayMusic(const Samples* samples, bool loop) {
    if (samples && samples->data.empty()) samples = nullptr;
    bool audible = false;
    for (Track& t : music_) {
        audible = audible || (t.samples && t.level.gain > 0);
        t.level.target = t.samples && t.samples == samples ? 1.0f : 0.0f;
        if (t.samples && t.samples == samples) {
            t.loop = loop;
            samples = nullptr;  // found: it goes on from where it is
        }
    }
    if (!samples) return;
    Track* slot = std::min_element(std::begin(music_), std::end(music_), [](const Track& a, const Track& b) {
        return (a.samples ? a.level.gain : -1.0f) < (b.samples ? b.level.gain : -1.0f);
    });
    *slot = Track{samples, 0, loop, Ramp{audible ? 0.0f : 1.0f, 1.0f}};
}

// Ramps matter only to what sounds: over silence a level is taken at once,
// so the saved volumes given as the game starts hold from the first sample.
void Mixer::SetVolumes(float effects, float music) {
    effects_.target = Level01(effects);
    musicVolume_.target = Level01(music);
    if (!EffectsSound()) effects_.gain = effects_.target;
    if (!MusicSounds()) musicVolume_.gain = musicVolume_.target;
}

void Mixer::SetPaused(bool paused) {
    pause_.target = paused ? 0.0f : 1.0f;
    if (!EffectsSound() && !MusicSounds()) pause_.gain = pause_.target;
}

bool Mixer::EffectsSound() const {
    for (const Voice& v : voices_)
        if (v.samples) return true;
    for (const Voice& v : tails_)
        if (v.samples) return true;
    return false;
}

bool Mixer::MusicSounds() const {
    for (const Track& t : music_)
        if (t.samples) return true;
    return false;
}

void Mixer::DropUnheard() {
    for (Voice& v : voices_)
        if (v.samples && v.pos == 0) v = Voice{};
}

// Slots hold plain pointers, so the samples must stay alive while this is true; tails count
// because they are still being read.
bool Mixer::Uses(const Samples* samples) const {
    for (const Voice& v : voices_)
        if (v.samples == samples) return true;
    for (const Voice& v : tails_)
        if (v.samples == samples) return true;
    for (const Track& t : music_)
        if (t.samples == samples) return true;
    return false;
}

int Mixer::voicesPlaying() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.samples != nullptr;
    return n;
}

// The samples must not be empty, which PlayMusic ensures: a looping track of length 0 would never
// advance. With length 1000, pos 900 and n 256, the first pass mixes 100 samples, pos wraps to 0
// and the second mixes 156.
void Mixer::MixTrack(Track& t, float* into, int n) {
    const int length = Length(t.samples);
    for (int i = 0; i < n;) {
        const int m = std::min(n - i, length - t.pos);
        const float* d = t.samples->data.data() + t.pos;
        if (t.level.gain == t.level.target) {
            const float g = t.level.gain;
            for (int k = 0; k < m; ++k) into[i + k] += d[k] * g;
        } else {
            for (int k = 0; k < m; ++k) into[i + k] += d[k] * t.level.Next(kFadeStep);
        }
        t.pos += m;
        i += m;
        if (t.pos >= length) {
            if (!t.loop) {
                t = Track{};
                return;
            }
            t.pos = 0;
        }
    }
    if (t.level.gain == 0 && t.level.target == 0) t = Track{};
}

void Mixer::MixChunk(float* out, int n) {
    for (int i = 0; i < n; ++i) {
        // Stepped once and shared by both gains; a separate step for effects and for music would
        // run the pause twice as fast.
        const float p = pause_.Next(kRampStep);
        effectGain_[i] = effects_.Next(kRampStep) * p;
        musicGain_[i] = musicVolume_.Next(kRampStep) * p;
    }
    std::fill(sfx_, sfx_ + n, 0.0f);
    std::fill(mus_, mus_ + n, 0.0f);
    for (Voice& v : voices_) {
        if (!v.samples) continue;
        const int m = std::min(n, Length(v.samples) - v.pos);
        const float* d = v.samples->data.data() + v.pos;
        for (int k = 0; k < m; ++k) sfx_[k] += d[k];
        v.pos += m;
        if (v.pos >= Length(v.samples)) v = Voice{};
    }
    for (Voice& v : tails_) {
        if (!v.samples) continue;
        const int m = std::min(n, Length(v.samples) - v.pos);
        const float* d = v.samples->data.data() + v.pos;
        int k = 0;
        for (; k < m && v.fade > 0; ++k) {
            sfx_[k] += d[k] * v.fade;
            v.fade -= kTailStep;
        }
        v.pos += k;
        if (v.pos >= Length(v.samples) || v.fade <= 0) v = Voice{};
    }
    for (Track& t : music_)
        if (t.samples) MixTrack(t, mus_, n);
    for (int i = 0; i < n; ++i) out[i] = SoftLimit(sfx_[i] * effectGain_[i] + mus_[i] * musicGain_[i]);
}

void Mixer::Mix(float* out, int frames) {
    while (frames > 0) {
        if (stopped()) {
            std::fill(out, out + frames, 0.0f);
            return;
        }
        // The limit below is the number of steps left: a gain of 0.255 with a step of 0.01 gives
        // 26 samples. The minimum of 1 keeps the loop advancing.
        int n = std::min(frames, kChunk);
        // Stop exactly where the pause reaches silence, so resuming goes on from there.
        if (pause_.target == 0) n = std::min(n, std::max(1, static_cast<int>(std::ceil(pause_.gain / kRampStep))));
        MixChunk(out, n);
        out += n;
        frames -= n;
    }
}

void Mixer::Mix(int16_t* out, int frames) {
    while (frames > 0) {
        const int n = std::min(frames, kChunk);
        Mix(wide_, n);
        // 1 becomes 32767 and -1 becomes -32767; the clamp keeps larger values from overflowing 16
        // bits.
        for (int i = 0; i < n; ++i)
            out[i] = static_cast<int16_t>(std::lrint(std::clamp(wide_[i], -1.0f, 1.0f) * 32767.0f));
        out += n;
        frames -= n;
    }
}

}  // namespace mw
