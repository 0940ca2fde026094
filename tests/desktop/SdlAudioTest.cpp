// The desktop's sound device: fed from the mixer a buffer ahead, and a
// machine without one plays silently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frontends/desktop/SdlAudio.h"
#include "platform/log/Log.h"

namespace mw::desktop {
namespace {

// SDL's audio driver for one test, the environment's own afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* was = std::getenv("SDL_AUDIODRIVER")) was_ = was, had_ = true;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (had_)
            ::setenv("SDL_AUDIODRIVER", was_.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string was_;
    bool had_ = false;
};

TEST(SdlAudioTest, TheDeviceIsKeptAboutOneBufferAheadAndIsTheGamesAudioWhileOpen) {
    AudioDriver driver("dummy");
    auto sound = SdlAudio::Open();
    ASSERT_TRUE(sound) << SDL_GetError();
    EXPECT_EQ(&Audio::Get(), &sound->audio());
    const int frame = 368, most = sound->bufferFrames() + frame;
    sound->Pump(1.0f / 60);
    EXPECT_GT(sound->queuedFrames(), 0);
    EXPECT_LE(sound->queuedFrames(), most);
    for (int i = 0; i < 5; ++i) sound->Pump(1.0f / 60);  // no time passed: nothing more is needed
    EXPECT_LE(sound->queuedFrames(), most);
    sound->Pump(1.0f);  // a stall is capped, as the engine caps it
    EXPECT_LE(sound->queuedFrames(), sound->bufferFrames() + Samples::kRate / 10);
    const Audio* mine = &sound->audio();
    sound.reset();
    EXPECT_NE(&Audio::Get(), mine) << "nothing left pointing at a closed device";
}

TEST(SdlAudioTest, WithoutADeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    AudioDriver driver("no-such-driver");
    LogCapture log;
    Audio& before = Audio::Get();
    EXPECT_FALSE(SdlAudio::Open());
    EXPECT_EQ(&Audio::Get(), &before);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text.rfind("no sound: ", 0), 0u) << log.lines()[0].text;
}

}  // namespace
}  // namespace mw::desktop
