#pragma once
// The game's sound on the desktop: the mixer's stream queued to SDL's
// default output device. The game core has no threads, so there is no
// audio callback: each frame queues just enough to stay about one device
// buffer ahead, which is all the latency it adds.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/MixingAudio.h"
#include "platform/content/Content.h"

namespace mw::desktop {

class SdlAudio {
public:
    // Opens the device and makes it the game's Audio while it lives. Null
    // when there is no device: the game plays silently, said in one log line.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Renders every sound of the content before play: the story's music
    // takes tens of milliseconds a piece, more than the device's queue holds.
    void Prepare(const Content& content);

    // After a live preview's reload: the game now plays `fresh`.
    void ContentReloaded(const Content& fresh);

    // After a game frame of `seconds`: tops the device's queue up to one
    // buffer plus that frame's worth.
    void Pump(float seconds);

    MixingAudio& audio() { return audio_; }
    int bufferFrames() const { return bufferFrames_; }
    // Samples waiting in the device's queue.
    int queuedFrames() const;

private:
    SdlAudio() = default;

    MixingAudio audio_;
    SDL_AudioDeviceID device_ = 0;
    int bufferFrames_ = 0;
    std::vector<int16_t> chunk_;
};

}  // namespace mw::desktop
