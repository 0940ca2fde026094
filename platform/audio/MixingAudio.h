#pragma once
// The Audio backend that mixes for itself: records are rendered once
// through a SoundBank and played on a Mixer; the front end pulls the mixed
// stream with Mix (the desktop feeds it to its sound device).
#include <cstdint>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"

namespace mw {

class MixingAudio final : public Audio {
public:
    void Mix(float* out, int frames);
    void Mix(int16_t* out, int frames);

    // Renders a sound record now, so that its first play does not stall a
    // frame; other records are passed over.
    void Prepare(const Record& record);

    // A reload replayed the session: the effects it started were heard the
    // first time round and are dropped, and renders nothing plays are let
    // go (the old content's records are gone). `music` is the piece the new
    // game plays (null: none), found among the new records by the front end:
    // a replay that asks for the piece at the address of the old one is not
    // passed on, and that piece may have been edited.
    void ContentReloaded(const MusicPiece* music);

    const Mixer& mixer() const { return mixer_; }
    const SoundBank& bank() const { return bank_; }

protected:
    void DoPlayEffect(const SoundEffect& effect) override;
    void DoPlayMusic(const MusicPiece* piece) override;
    void DoSetVolumes(float effects, float music) override;
    void DoSetPaused(bool paused) override;

private:
    void ReleaseRetired();

    SoundBank bank_;
    Mixer mixer_;
};

}  // namespace mw
