#pragma once
// Sound in the page through the Web Audio API (host/audio.js): each sound is
// rendered here once, on its first play, and its samples handed to the page,
// which keeps them; later plays name it by a small id. The page starts its
// audio on the player's first tap, as browsers require. Ids are never reused
// within the page, so a game started anew in it (its records perhaps where
// the old ones were) never plays an old game's sound.
#include <cstdint>
#include <unordered_map>

#include "platform/audio/Audio.h"

namespace mw::web {

class WebAudio final : public Audio {
public:
    WebAudio() = default;
    // The game going stops its music.
    ~WebAudio() override;

protected:
    void DoPlayEffect(const SoundEffect& effect) override;
    void DoPlayMusic(const MusicPiece* piece) override;
    void DoSetVolumes(float effects, float music) override;
    void DoSetPaused(bool paused) override;

private:
    // The record's id for the page; `fresh` when the page has not had its samples.
    int32_t IdOf(const void* record, bool& fresh);

    std::unordered_map<const void*, int32_t> ids_;
};

}  // namespace mw::web
