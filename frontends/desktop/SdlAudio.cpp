#include "frontends/desktop/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace mw::desktop {
namespace {

constexpr int kBufferFrames = 512;  // 23 ms at 22050 Hz
constexpr float kLongestFrame = 0.1f;  // the engine caps a stall at this too

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = Samples::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    // SDL converts to what the device takes; the queue always speaks ours.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Log::Info(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto self = std::unique_ptr<SdlAudio>(new SdlAudio());
    self->device_ = device;
    self->bufferFrames_ = have.samples > 0 ? have.samples : kBufferFrames;
    self->chunk_.resize(static_cast<size_t>(self->bufferFrames_ + std::lround(kLongestFrame * Samples::kRate)));
    Audio::Set(&self->audio_);
    SDL_PauseAudioDevice(device, 0);
    return self;
}

SdlAudio::~SdlAudio() {
    if (&Audio::Get() == &audio_) Audio::Set(nullptr);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Prepare(const Content& content) {
    for (const auto& [id, record] : content.records()) audio_.Prepare(*record);
}

void SdlAudio::ContentReloaded(const Content& fresh) {
    // The music the backend was last given may be a record of the old
    // content, gone now: it is only compared, never followed, until found.
    const Record* playing = audio_.music();
    const MusicPiece* music = nullptr;
    for (const auto& [id, record] : fresh.records())
        if (record.get() == playing) music = RecordCast<MusicPiece>(record.get());
    audio_.ContentReloaded(music);
    Prepare(fresh);
}

int SdlAudio::queuedFrames() const { return static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t)); }

void SdlAudio::Pump(float seconds) {
    const float frame = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kLongestFrame) : 0.0f;
    const int ahead = std::min(bufferFrames_ + static_cast<int>(std::lround(frame * Samples::kRate)),
                               static_cast<int>(chunk_.size()));
    const int missing = ahead - queuedFrames();
    if (missing <= 0) return;
    audio_.Mix(chunk_.data(), missing);
    SDL_QueueAudio(device_, chunk_.data(), static_cast<Uint32>(missing * sizeof(int16_t)));
}

}  // namespace mw::desktop
