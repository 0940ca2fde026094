/*
 * Keeps the shared state of a sound backend and passes calls on to its Do methods, dropping a
 * repeated piece or pause; Audio::Get falls back to a silent backend when none is set.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace mw {
namespace {

class SilentAudio final : public Audio {
protected:
    void DoPlayEffect(const SoundEffect&) override {}
    void DoPlayMusic(const MusicPiece*) override {}
};

SilentAudio gSilent;
Audio* gBackend = nullptr;

// NaN is tested first because std::clamp would hand it back unchanged.
float Level01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void Audio::PlayEffect(const SoundEffect* effect) {
    if (effect) DoPlayEffect(*effect);
}

void Audio::PlayMusic(const MusicPiece* piece) {
    if (piece == music_) return;
    music_ = piece;
    DoPlayMusic(piece);
}

void Audio::SetVolumes(float effects, float music) {
    effects_ = Level01(effects);
    musicVolume_ = Level01(music);
    // The backend gets the limited levels: 1.5 arrives as 1.
    DoSetVolumes(effects_, musicVolume_);
}

void Audio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    DoSetPaused(paused);
}

Audio& Audio::Get() { return gBackend ? *gBackend : gSilent; }

void Audio::Set(Audio* backend) { gBackend = backend; }

}  // namespace mw
