#pragma once
// The sound package: game code plays effects and music through Audio::Get();
// the backend decides what the player hears (nothing by default; the trace
// in headless runs, a mixer on the desktop, Web Audio in the browser).
#include "platform/audio/MusicPiece.h"
#include "platform/audio/SoundEffect.h"

namespace mw {

class Audio {
public:
    Audio() = default;
    virtual ~Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // nullptr plays nothing.
    void PlayEffect(const SoundEffect* effect);
    // Replaces the music; the piece already playing keeps playing, from where
    // it is. nullptr stops the music.
    void PlayMusic(const MusicPiece* piece);
    void StopMusic() { PlayMusic(nullptr); }
    const MusicPiece* music() const { return music_; }
    // 0..1 each (NaN counts as 0); a change is ramped by the backend, never a click.
    void SetVolumes(float effects, float music);
    float effectsVolume() const { return effects_; }
    float musicVolume() const { return musicVolume_; }
    // The page hidden, the window minimised: silent until resumed.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // The backend game code uses: a silent one until Set gives another.
    static Audio& Get();
    // Not owned; must outlive its use. nullptr goes back to the default.
    static void Set(Audio* backend);

protected:
    virtual void DoPlayEffect(const SoundEffect& effect) = 0;
    virtual void DoPlayMusic(const MusicPiece* piece) = 0;
    virtual void DoSetVolumes(float /*effects*/, float /*music*/) {}
    virtual void DoSetPaused(bool /*paused*/) {}

private:
    const MusicPiece* music_ = nullptr;
    float effects_ = 1;
    float musicVolume_ = 1;
    bool paused_ = false;
};

}  // namespace mw
