/*
 * Sends an effect or a music piece to the page as samples on its first play and afterwards as its
 * id with a null pointer and length 0, effects and music being numbered from one counter.
 */
#include "frontends/web/WebAudio.h"

#include "frontends/web/HostImports.h"
#include "platform/audio/EffectSynth.h"
#include "platform/audio/MusicSynth.h"

namespace mw::web {
namespace {

int32_t gNextId = 1;  // for the page's life; 0 means no music

}  // namespace

WebAudio::~WebAudio() {
    if (music()) mw_audio_music(0, nullptr, 0, 0);
}

int32_t WebAudio::IdOf(const void* record, bool& fresh) {
    // try_emplace leaves a known record's id as it is, so the counter moves only for a new one:
    // the first two records get 1 and 2, and the first played again gets 1 with `fresh` false.
    auto [it, added] = ids_.try_emplace(record, gNextId);
    if (added) ++gNextId;
    fresh = added;
    return it->second;
}

// The page copies the samples during the call, so they need not outlive it.
void WebAudio::DoPlayEffect(const SoundEffect& effect) {
    bool fresh = false;
    const int32_t id = IdOf(&effect, fresh);
    if (!fresh) return mw_audio_effect(id, nullptr, 0);
    const Samples samples = RenderEffect(effect);
    mw_audio_effect(id, samples.data.data(), static_cast<int32_t>(samples.data.size()));
}

void WebAudio::DoPlayMusic(const MusicPiece* piece) {
    if (!piece) return mw_audio_music(0, nullptr, 0, 0);
    bool fresh = false;
    const int32_t id = IdOf(piece, fresh);
    const int32_t loop = piece->loop ? 1 : 0;
    if (!fresh) return mw_audio_music(id, nullptr, 0, loop);
    const Samples samples = RenderMusic(*piece);
    mw_audio_music(id, samples.data.data(), static_cast<int32_t>(samples.data.size()), loop);
}

void WebAudio::DoSetVolumes(float effects, float music) { mw_audio_volumes(effects, music); }

void WebAudio::DoSetPaused(bool paused) { mw_audio_paused(paused ? 1 : 0); }

}  // namespace mw::web
