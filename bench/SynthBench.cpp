// Rendering sounds from their records, as loading (or first use) does: a
// typical effect, a busy effect with every stage on, a 30-second piece of
// three tracks, and every sound of the story at once. Time per render, and
// the bytes the samples hold.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/audio/EffectSynth.h"
#include "platform/audio/MusicSynth.h"
#include "platform/content/Content.h"
#include "platform/content/FileSource.h"

namespace mw::bench {
namespace {

// Fields not set here keep SoundEffect's defaults, so changing a default there also changes what
// this benchmark renders.
SoundEffect Pickup() {
    SoundEffect e;
    e.frequency = 660;
    e.slide = 1.5f;
    e.sustain = 0.05f;
    e.decay = 0.12f;
    e.duty = 0.3f;
    return e;
}

// Sustain and decay add up to 0.8, longer than both arpeggioTime (0.2) and repeat (0.25), so both
// fall due while the sound still plays.
SoundEffect Busy() {
    SoundEffect e;
    e.wave = Wave::Noise;
    e.frequency = 1200;
    e.slide = -2;
    e.slideAccel = 1;
    e.sustain = 0.3f;
    e.decay = 0.5f;
    e.vibratoDepth = 0.1f;
    e.vibratoSpeed = 6;
    e.arpeggio = 0.5f;
    e.arpeggioTime = 0.2f;
    e.repeat = 0.25f;
    e.phaserOffset = 3;
    e.phaserSweep = 10;
    e.lowPass = 4000;
    e.lowPassSweep = 0.5f;
    e.resonance = 0.6f;
    e.highPass = 200;
    e.highPassSweep = 1.5f;
    return e;
}

// 60 beats at 120 a minute: bass, lead and a noise hat.
MusicPiece ThirtySeconds() {
    MusicPiece p;
    p.tempo = 120;
    p.instruments = {Instrument{.name = "bass", .wave = Wave::Triangle, .volume = 0.8f},
                     Instrument{.name = "lead", .wave = Wave::Square, .release = 0.1f, .duty = 0.25f},
                     Instrument{.name = "hat", .wave = Wave::Noise, .attack = 0, .decay = 0.03f, .sustain = 0}};
    std::string bass, lead, hat;
    // Each pass must add four beats to all three strings, or the tracks drift apart: the lead's
    // four eighths and two quarters make 2 + 2. Fifteen bars of four give the 60 beats. The lead
    // ends on quarters, so its next bar has to state /8 again.
    for (int bar = 0; bar < 15; ++bar) {
        bass += "C2/4 G2 A#1 G2 | ";
        lead += "C5/8 D#5 G5 F5 D#5/4 C5 | ";
        hat += "C7/8 r C7 r C7 r C7 C7 | ";
    }
    // The first string of a track names its instrument and must match a name in the list above.
    p.tracks = {MusicTrack{"bass", bass}, MusicTrack{"lead", lead}, MusicTrack{"hat", hat}};
    return p;
}

// Times render() together with freeing its samples, since s dies inside the loop. The counters
// describe the last render, so render must return the same sound each time.
template <class Render>
void Renders(benchmark::State& state, Render render) {
    size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        Samples s = render();
        bytes = s.data.size() * sizeof(float);
        seconds = s.Seconds();
        benchmark::DoNotOptimize(s.data.data());
    }
    state.counters["sound_s"] = seconds;
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The record is built before the loop, so only rendering is timed.
void SynthPickup(benchmark::State& state) {
    const SoundEffect e = Pickup();
    Renders(state, [&] { return RenderEffect(e); });
}
void SynthBusyEffect(benchmark::State& state) {
    const SoundEffect e = Busy();
    Renders(state, [&] { return RenderEffect(e); });
}
void SynthThirtySecondPiece(benchmark::State& state) {
    const MusicPiece p = ThirtySeconds();
    Renders(state, [&] { return RenderMusic(p); });
}

// Loading the content stays outside the timed loop; if it fails, the benchmark is reported as an
// error and nothing is rendered.
void SynthTheStorysSounds(benchmark::State& state) {
    DiskFiles files;
    auto content = Content::Load(files, std::string(MW_SOURCE_DIR) + "/content");
    if (!content) {
        state.SkipWithError(content.error().ToString().c_str());
        return;
    }
    size_t bytes = 0, sounds = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counters give one pass's totals however many iterations run.
        bytes = sounds = 0;
        for (const auto& [id, record] : (*content)->records()) {
            Samples s;
            if (const auto* e = RecordCast<SoundEffect>(record.get())) s = RenderEffect(*e);
            else if (const auto* m = RecordCast<MusicPiece>(record.get())) s = RenderMusic(*m);
            else continue;
            // A sum over all sounds, though only one sound's samples are held at a time here.
            bytes += s.data.size() * sizeof(float);
            ++sounds;
            benchmark::DoNotOptimize(s.data.data());
        }
    }
    state.counters["sounds"] = static_cast<double>(sounds);
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(SynthPickup)->Unit(benchmark::kMicrosecond);
BENCHMARK(SynthBusyEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK(SynthThirtySecondPiece)->Unit(benchmark::kMillisecond);
BENCHMARK(SynthTheStorysSounds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mw::bench
