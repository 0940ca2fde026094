/*
 * Joins the bank to the mixer: the bank turns a record into samples, and the mixer plays them
 * through a pointer. Samples replaced by a newer render are let go after a Mix or a reload, once
 * the mixer has stopped using them.
 */
#include "platform/audio/MixingAudio.h"

namespace mw {

void MixingAudio::DoPlayEffect(const SoundEffect& effect) { mixer_.Play(&bank_.Effect(effect)); }

void MixingAudio::DoPlayMusic(const MusicPiece* piece) {
    if (piece)
        mixer_.PlayMusic(&bank_.Music(*piece), piece->loop);
    else
        mixer_.PlayMusic(nullptr, false);
}

void MixingAudio::DoSetVolumes(float effects, float music) { mixer_.SetVolumes(effects, music); }

void MixingAudio::DoSetPaused(bool paused) { mixer_.SetPaused(paused); }

void MixingAudio::Prepare(const Record& record) {
    if (const auto* effect = RecordCast<SoundEffect>(&record)) bank_.Effect(*effect);
    if (const auto* piece = RecordCast<MusicPiece>(&record)) bank_.Music(*piece);
}

void MixingAudio::ContentReloaded(const MusicPiece* music) {
    mixer_.DropUnheard();
    if (!music)
        StopMusic();
    else
        DoPlayMusic(music);  // the same render goes on; an edited piece cross-fades to its new one
    // Runs after the music has changed, so that the piece now starting counts as in use and keeps
    // its render.
    bank_.ForgetUnused([&](const Samples* s) { return mixer_.Uses(s); });
}

void MixingAudio::ReleaseRetired() {
    if (bank_.hasRetired()) bank_.ReleaseRetired([&](const Samples* s) { return mixer_.Uses(s); });
}

void MixingAudio::Mix(float* out, int frames) {
    mixer_.Mix(out, frames);
    ReleaseRetired();
}

void MixingAudio::Mix(int16_t* out, int frames) {
    mixer_.Mix(out, frames);
    ReleaseRetired();
}

}  // namespace mw
