// Live preview: a line's text edited in a copy of the story while a session
// plays, and the reload that brings the game back to the same frame with it
// (the content loaded and checked, the game started again and the session
// replayed). Sessions of bench/story.txt cut at the end of level 1 and at
// the end of the story.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "frontends/host/LivePreview.h"

namespace mw::bench {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void LiveReload(benchmark::State& state, const char* until) {
    const Tape& tape = StoryTape();
    size_t frames = tape.frames.size();
    if (std::string(until) != "story") frames = tape.Segment(until).second;
    if (frames == 0) {
        state.SkipWithError("the story tape has no such stretch");
        return;
    }
    const fs::path dir = ScratchPath(std::string("live-") + until);
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::copy(SourceDir() + "/content", dir / "content", fs::copy_options::recursive, ec);
    if (ec) Die("cannot copy the content: " + ec.message());
    const fs::path script = dir / "content" / "scripts" / "level_01.story";
    const std::string original = ReadAll(script);
    const std::string line = "Day three without pizza.";
    if (original.find(line) == std::string::npos) Die("level_01.story has no line '" + line + "'");

    ResetGameStatics();
    LivePreviewOptions options;
    options.game.contentDir = (dir / "content").string();
    options.game.storePath = (dir / "progress.sqlite").string();
    options.sessionDir = dir.string();
    auto live = LivePreview::Start(options);
    if (!live) Die(live.error().ToString());
    for (size_t i = 0; i < frames; ++i) PlayFrame(*(*live)->host(), tape.frames[i]);

    std::vector<double> samples;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = original;
        text.replace(text.find(line), line.size(), "Day " + std::to_string(4 + n++) + " without pizza.");
        std::ofstream(script, std::ios::binary | std::ios::trunc) << text;
        state.ResumeTiming();
        const ReloadResult r = (*live)->Reload();
        samples.push_back(r.seconds * 1000);
        if (r.kind != ReloadKind::SameMoment || r.toFrame != r.fromFrame) {
            state.SkipWithError((std::string("the reload came back ") + ReloadKindName(r.kind)).c_str());
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["median_ms"] = Quantile(samples, 0.5);
    state.counters["max_ms"] = Quantile(samples, 1.0);
}

}  // namespace

void RegisterLiveReloadBenchmarks() {
    benchmark::RegisterBenchmark("LiveReload/level_01", LiveReload, "level_01")->Iterations(10)->Unit(benchmark::kMillisecond);
    AddRow(65, "Live preview: a line edited, the story reloaded and a session to the end of level 1 replayed, median",
           "LiveReload/level_01", "median_ms", "ms")
        .Budget(300, "≤ 300 ms")
        .With("max_ms", "slowest", "ms")
        .With("frames", "frames:", "");
    benchmark::RegisterBenchmark("LiveReload/story", LiveReload, "story")->Iterations(5)->Unit(benchmark::kMillisecond);
    AddRow(66, "Live preview: the same at the end of the whole story, median", "LiveReload/story", "median_ms", "ms")
        .With("max_ms", "slowest", "ms")
        .With("frames", "frames:", "");
}

// Registered as the program starts, as BENCHMARK() registers, so that the main program stays as it is.
[[maybe_unused]] static const bool kRegistered = (RegisterLiveReloadBenchmarks(), true);

}  // namespace mw::bench
