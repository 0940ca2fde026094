// One 60 Hz frame of sound on the desktop: 368 samples mixed from the music
// and 4 or 16 effects at once, through the mixing backend with records
// loaded as content (renders made before timing, as after their first use).
// The effects are kept sounding: a voice that ends is started again in the
// timed frame, as the game would.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "platform/audio/MixingAudio.h"
#include "platform/content/Content.h"
#include "platform/content/FileSource.h"

namespace mw::bench {
namespace {

constexpr int kFrame = 368;
constexpr int kEffects = 16;

// Sixteen effects (the same effect twice in one moment is heard once) and a
// two-track piece.
std::string Sounds() {
    std::string records;
    for (int i = 0; i < kEffects; ++i)
        records += R"({"type": "SoundEffect", "id": "sfx/)" + std::to_string(i) + R"(", "wave": ")" +
                   (i % 2 ? "noise" : "square") + R"(", "frequency": )" + std::to_string(300 + 60 * i) +
                   R"(, "slide": 0.5, "sustain": 0.3, "decay": 0.4, "lowPass": 4000, "seed": )" + std::to_string(i) +
                   "},\n";
    return R"({"records": [)" + records + R"(
  {"type": "MusicPiece", "id": "music/loop", "tempo": 110, "loop": true,
   "instruments": [{"name": "bass", "wave": "triangle", "volume": 0.8}, {"name": "lead", "wave": "square", "duty": 0.25}],
   "tracks": [{"instrument": "bass", "notes": "C2/4 C2 G1 A#1 | C2/2 r/2 | F1/4 F1 C2 D#2 | G1/1"},
              {"instrument": "lead", "notes": "E4/8 G4 C5 G4 E4/4 r | D4/8 F4 A4 F4 D4/4 r | C4/2 E4 | G4/1"}]}]})";
}

template <class Out>
void Mixing(benchmark::State& state, int voices) {
    MemoryFiles files;
    files.Add("content/sounds.json", Sounds());
    auto content = Content::Load(files, "content");
    if (!content) Die(content.error().ToString());
    MixingAudio audio;
    std::vector<const SoundEffect*> effects;
    for (int i = 0; i < kEffects; ++i) {
        effects.push_back((*content)->Get<SoundEffect>("sfx/" + std::to_string(i)));
        audio.Prepare(*effects.back());  // rendered now, not in a timed frame
    }
    audio.PlayMusic((*content)->Get<MusicPiece>("music/loop"));
    std::vector<Out> out(kFrame);
    audio.Mix(out.data(), kFrame);
    std::vector<double> frames;
    int started = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kEffects && audio.mixer().voicesPlaying() < voices; ++i)
            audio.PlayEffect(effects[started++ % kEffects]);
        audio.Mix(out.data(), kFrame);
        benchmark::DoNotOptimize(out.data());
        frames.push_back(MicrosSince(t0));
    }
    state.counters["voices"] = audio.mixer().voicesPlaying();
    state.counters["frame_us"] = Quantile(frames, 0.5);
    state.counters["frame_p99_us"] = Quantile(frames, 0.99);
}

}  // namespace

void RegisterMixerBenchmarks() {
    int order = 50;
    for (int voices : {4, 16}) {
        const std::string name = "Mixer/music_" + std::to_string(voices);
        benchmark::RegisterBenchmark(name.c_str(), [voices](benchmark::State& s) { Mixing<float>(s, voices); })
            ->Iterations(20000)
            ->Unit(benchmark::kMicrosecond);
        AddRow(order++, "Sound: a frame's mixing (368 samples), music and " + std::to_string(voices) + " effects, median",
               name, "frame_us", "us")
            .Budget(200, "< 0.2 ms")
            .With("frame_p99_us", "p99", "us");
    }
    benchmark::RegisterBenchmark("Mixer/music_16_int16", [](benchmark::State& s) { Mixing<int16_t>(s, 16); })
        ->Iterations(20000)
        ->Unit(benchmark::kMicrosecond);
    AddRow(order++, "The same with 16 effects, as 16-bit samples for the sound device, median", "Mixer/music_16_int16",
           "frame_us", "us")
        .Budget(200, "< 0.2 ms")
        .With("frame_p99_us", "p99", "us");
}

}  // namespace mw::bench
