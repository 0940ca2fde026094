// The mixer: voices and their cap, the music channel (loops, cross-fades,
// the same piece again), ramped volumes and pause, the 16-bit path; and the
// mixing backend with the real synthesiser and records loaded as content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/MixingAudio.h"
#include "platform/audio/Mixer.h"
#include "platform/content/Content.h"
#include "platform/content/FileSource.h"

namespace mw {
namespace {

constexpr int kFrame = 368;  // a 60 Hz frame at 22050 Hz
constexpr float kRampStep = 1.0f / (Mixer::kRampSeconds * Samples::kRate);

Samples Constant(float v, int n) {
    Samples s;
    s.data.assign(static_cast<size_t>(n), v);
    return s;
}

// Sample i is i * step: the value tells where in the samples the mix was.
Samples Rising(int n, float step) {
    Samples s;
    for (int i = 0; i < n; ++i) s.data.push_back(static_cast<float>(i) * step);
    return s;
}

std::vector<float> MixFrames(Mixer& m, int frames, int chunk = kFrame) {
    std::vector<float> out(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += chunk) m.Mix(out.data() + at, std::min(chunk, frames - at));
    return out;
}

float LargestStep(const std::vector<float>& v) {
    float most = 0;
    for (size_t i = 1; i < v.size(); ++i) most = std::max(most, std::fabs(v[i] - v[i - 1]));
    return most;
}

TEST(MixerTest, VoicesSumAndEndWithTheirSamples) {
    Mixer m;
    const Samples a = Constant(0.1f, 100), b = Constant(0.2f, 300);
    m.Play(&a);
    m.Play(&b);
    m.Play(&b);  // the same sound twice in one moment is heard once, not louder
    EXPECT_EQ(m.voicesPlaying(), 2);
    const std::vector<float> out = MixFrames(m, 400);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[99], 0.3f);
    EXPECT_FLOAT_EQ(out[100], 0.2f);
    EXPECT_FLOAT_EQ(out[299], 0.2f);
    EXPECT_EQ(out[300], 0.0f);
    EXPECT_EQ(m.voicesPlaying(), 0);
    EXPECT_FALSE(m.Uses(&a) || m.Uses(&b));

    // Once it sounds, the same sound again is a second voice over it.
    m.Play(&b);
    MixFrames(m, 100);
    m.Play(&b);
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.4f);
}

TEST(MixerTest, WhenEveryVoiceIsBusyTheOldestFadesOut) {
    Mixer m;
    const Samples oldest = Constant(0.3f, 20000);
    const std::vector<Samples> others(Mixer::kVoices, Constant(0.01f, 20000));
    m.Play(&oldest);
    for (int i = 1; i < Mixer::kVoices; ++i) m.Play(&others[i - 1]);
    MixFrames(m, 100);
    m.Play(&others.back());  // the seventeenth
    EXPECT_EQ(m.voicesPlaying(), Mixer::kVoices);
    const std::vector<float> out = MixFrames(m, 1000);
    EXPECT_LT(LargestStep(out), 0.3f / 20) << "the stolen voice stops without a click";
    EXPECT_FLOAT_EQ(out.back(), 0.01f * Mixer::kVoices);
    EXPECT_FALSE(m.Uses(&oldest));
}

TEST(MixerTest, MusicLoopsSeamlesslyAcrossMixCalls) {
    Mixer m;
    Samples piece;
    for (int i = 0; i < 1000; ++i) piece.data.push_back(0.5f * std::sin(6.2831853f * static_cast<float>(i) / 100));
    m.PlayMusic(&piece, true);
    const std::vector<float> out = MixFrames(m, 3500);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], piece.data[i % 1000]) << i;

    Mixer once;
    once.PlayMusic(&piece, false);
    const std::vector<float> ended = MixFrames(once, 1500);
    EXPECT_FLOAT_EQ(ended[999], piece.data[999]);
    EXPECT_TRUE(std::all_of(ended.begin() + 1000, ended.end(), [](float v) { return v == 0; }));
    EXPECT_FALSE(once.Uses(&piece));
}

TEST(MixerTest, AVolumeChangeRampsAndMuteReachesExactZero) {
    const Samples steady = Constant(0.5f, 100000);
    const struct {
        const char* what;
        bool music;
        float effects, musicVolume;
    } cases[] = {{"effects muted", false, 0, 1}, {"music muted", true, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer m;
        if (c.music)
            m.PlayMusic(&steady, true);
        else
            m.Play(&steady);
        MixFrames(m, 500);
        m.SetVolumes(c.effects, c.musicVolume);
        std::vector<float> out = MixFrames(m, 2000);
        EXPECT_FLOAT_EQ(out[0], 0.5f * (1 - kRampStep));
        EXPECT_LE(LargestStep(out), 0.5f * kRampStep * 1.01f);
        const auto zero = std::find(out.begin(), out.end(), 0.0f);
        ASSERT_NE(zero, out.end()) << "never reached silence";
        EXPECT_LE(zero - out.begin(), static_cast<long>(Mixer::kRampSeconds * Samples::kRate) + 1);
        EXPECT_TRUE(std::all_of(zero, out.end(), [](float v) { return v == 0; }));
        // And back up to where it was, as gently.
        m.SetVolumes(1, 1);
        out = MixFrames(m, 2000);
        EXPECT_LE(LargestStep(out), 0.5f * kRampStep * 1.01f);
        EXPECT_FLOAT_EQ(out.back(), 0.5f);
    }
    // Muted before anything plays (the saved setting, as the game starts):
    // not a sample is heard.
    Mixer m;
    m.SetVolumes(0, 0);
    m.Play(&steady);
    m.PlayMusic(&steady, true);
    const std::vector<float> out = MixFrames(m, 1000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
}

TEST(MixerTest, PausedIsSilentAndResumeGoesOnFromTheSameSample) {
    const float step = 1e-5f;
    const Samples piece = Rising(40000, step), blip = Constant(0.3f, 5000);
    Mixer m;
    m.PlayMusic(&piece, true);
    MixFrames(m, 1000);
    m.SetPaused(true);
    std::vector<float> out = MixFrames(m, 5000);
    EXPECT_LE(LargestStep(out), 0.02f * kRampStep + step);
    EXPECT_TRUE(m.stopped());
    const int ramp = static_cast<int>(std::count_if(out.begin(), out.end(), [](float v) { return v != 0; }));
    EXPECT_NEAR(ramp, Mixer::kRampSeconds * Samples::kRate, 2);
    EXPECT_TRUE(std::all_of(out.begin() + ramp, out.end(), [](float v) { return v == 0; }));

    m.Play(&blip);  // played while nobody hears: not saved up for later
    m.SetPaused(false);
    out = MixFrames(m, 1000);
    EXPECT_FALSE(m.Uses(&blip));
    // The samples the pause stood still at come next (give or take the
    // ramp's last sample, at zero gain): no jump, no gap.
    const int heard = 1000 + ramp + 1000;
    EXPECT_NEAR(out.back() / step, heard - 1, 1.5);
    EXPECT_LE(LargestStep(out), 0.02f * kRampStep + step);
}

TEST(MixerTest, TheSamePieceAgainKeepsItsPlaceAndAnotherCrossFades) {
    const float step = 1e-5f;
    const Samples a = Rising(40000, step), b = Constant(-0.2f, 40000);
    Mixer m;
    m.PlayMusic(&a, true);
    MixFrames(m, 500);
    m.PlayMusic(&a, true);
    std::vector<float> out = MixFrames(m, 10);
    EXPECT_FLOAT_EQ(out[0], a.data[500]);

    // A for a moment, then B; back to A before it has faded out: A goes on.
    m.PlayMusic(&b, true);
    out = MixFrames(m, 1000);
    EXPECT_LE(LargestStep(out), 0.25f * (1.0f / (Mixer::kCrossFadeSeconds * Samples::kRate)) + step);
    EXPECT_GT(out[0], 0.0f) << "B fades in, A fades out";
    m.PlayMusic(&a, true);
    out = MixFrames(m, static_cast<int>(Mixer::kCrossFadeSeconds * Samples::kRate) + 100);
    EXPECT_FALSE(m.Uses(&b));
    EXPECT_NEAR(out.back(), step * static_cast<float>(510 + 1000 + out.size() - 1), step / 2);

    // Stopping fades out too, then lets go of the piece.
    m.PlayMusic(nullptr, false);
    out = MixFrames(m, static_cast<int>(Mixer::kCrossFadeSeconds * Samples::kRate) + 100);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_LE(LargestStep(out), 0.2f * (1.0f / (Mixer::kCrossFadeSeconds * Samples::kRate)) + step);
    EXPECT_FALSE(m.Uses(&a));
}

TEST(MixerTest, SixteenBitOutputIsTheFloatMixScaledAndClamped) {
    const Samples half = Constant(0.5f, 1000), quarter = Constant(-0.25f, 1000), loud = Constant(0.7f, 1000);
    Mixer f, i;
    for (Mixer* m : {&f, &i}) {
        m->Play(&half);
        m->Play(&quarter);
        m->PlayMusic(&loud, true);
    }
    std::vector<float> wide(600);
    std::vector<int16_t> narrow(600);
    f.Mix(wide.data(), 600);
    i.Mix(narrow.data(), 600);
    for (size_t k = 0; k < wide.size(); ++k) {
        ASSERT_LE(std::fabs(wide[k]), 1.0f) << "sums stay inside -1..1";
        ASSERT_EQ(narrow[k], static_cast<int16_t>(std::lrint(wide[k] * 32767.0f))) << k;
    }
}

// A few records with the real loader, as content gives them.
std::unique_ptr<Content> LoadSounds() {
    MemoryFiles files;
    files.Add("content/sounds.json", R"({"records": [
      {"type": "SoundEffect", "id": "sfx/blip", "wave": "square", "frequency": 880, "sustain": 0.03, "decay": 0.05},
      {"type": "SoundEffect", "id": "sfx/hiss", "wave": "noise", "frequency": 2000, "sustain": 0.05, "decay": 0.1, "seed": 7},
      {"type": "MusicPiece", "id": "music/a", "tempo": 240, "loop": true,
       "instruments": [{"name": "lead", "wave": "triangle"}],
       "tracks": [{"instrument": "lead", "notes": "C4/8 E4 G4 C5"}]}]})");
    auto content = Content::Load(files, "content");
    EXPECT_TRUE(content) << content.error().ToString();
    return content ? std::move(*content) : nullptr;
}

std::vector<float> PlayAFewFrames(MixingAudio& audio, const Content& c) {
    const auto* blip = c.Get<SoundEffect>("sfx/blip");
    const auto* hiss = c.Get<SoundEffect>("sfx/hiss");
    audio.PlayMusic(c.Get<MusicPiece>("music/a"));
    std::vector<float> out(kFrame * 30);
    for (int f = 0; f < 30; ++f) {
        if (f % 7 == 0) audio.PlayEffect(blip);
        if (f % 11 == 3) audio.PlayEffect(hiss);
        if (f == 20) audio.SetVolumes(0.5f, 0.25f);
        audio.Mix(out.data() + f * kFrame, kFrame);
    }
    return out;
}

TEST(MixerTest, TheMixingBackendRendersEachRecordOnceAndMixesTheSameEveryTime) {
    auto content = LoadSounds();
    ASSERT_TRUE(content);
    MixingAudio first, second;
    const std::vector<float> a = PlayAFewFrames(first, *content), b = PlayAFewFrames(second, *content);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.bank().renders(), 3u);
    EXPECT_GT(*std::max_element(a.begin(), a.end()), 0.05f) << "something is heard";

    // Rendered ahead, the same records play the same samples.
    MixingAudio prepared;
    for (const auto& [id, record] : content->records()) prepared.Prepare(*record);
    EXPECT_EQ(prepared.bank().renders(), 3u);
    EXPECT_EQ(PlayAFewFrames(prepared, *content), a);
    EXPECT_EQ(prepared.bank().renders(), 3u);
}

TEST(MixerTest, AfterAReloadEditedSoundsAreRenderedAgainAndTheReplaysEffectsAreNotHeardTwice) {
    auto content = LoadSounds();
    ASSERT_TRUE(content);
    auto* blip = const_cast<SoundEffect*>(content->Get<SoundEffect>("sfx/blip"));
    auto* piece = const_cast<MusicPiece*>(content->Get<MusicPiece>("music/a"));
    MixingAudio audio;
    audio.PlayMusic(piece);
    audio.PlayEffect(blip);
    std::vector<float> out(kFrame);
    audio.Mix(out.data(), kFrame);
    EXPECT_EQ(audio.bank().renders(), 2u);

    // A reload may put edited records where the old ones were, and its
    // replay plays the session's sounds again at once.
    blip->frequency = 440;
    piece->tempo = 120;
    audio.PlayMusic(piece);  // the same address: not passed on
    audio.PlayEffect(blip);
    audio.PlayEffect(blip);
    audio.PlayEffect(content->Get<SoundEffect>("sfx/hiss"));
    EXPECT_EQ(audio.bank().renders(), 4u);
    EXPECT_EQ(audio.mixer().voicesPlaying(), 3);
    audio.ContentReloaded(piece);
    EXPECT_EQ(audio.bank().renders(), 5u) << "the edited piece is rendered again";
    EXPECT_EQ(audio.mixer().voicesPlaying(), 1) << "only the effect already sounding goes on";
    out.resize(Samples::kRate / 2);
    audio.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_FALSE(audio.bank().hasRetired()) << "the old renders are let go once they have faded";

    // A replay whose game plays no music: the piece fades out.
    audio.ContentReloaded(nullptr);
    EXPECT_EQ(audio.music(), nullptr);
    audio.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out.back(), 0.0f);
}

}  // namespace
}  // namespace mw
