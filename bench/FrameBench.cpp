// One frame of each level (and the hub) at its busiest moment: the whole
// headless frame, input to the draw list, as the story script plays it.
//
// The busiest moment is found by measuring: the story tape is replayed a few
// times, each frame's cost taken as its median over the replays, and for each
// level the second of frames (60) with the highest median cost is its busiest
// moment. The two frames after a level's load are left out of the search:
// instantiating the level is measured on its own (LoadBench), and the frame
// after it runs every new component's Start. The timed run then plays that
// window again and again from a fresh game; between windows the replay up to
// it is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "platform/render/RenderSystem.h"

namespace mw::bench {
namespace {

constexpr size_t kWindow = 60;  // frames: one second at 60 per second
constexpr size_t kSkipAfterLoad = 2;
constexpr int kSurveyRuns = 5;
constexpr int kWindowsTimed = 30;

struct Window {
    size_t begin = 0, end = 0;
    double levelMedian = 0;  // of every frame of the level, for comparison
};

// Cost of every frame of the tape, the median of kSurveyRuns replays.
std::vector<double> Survey() {
    const Tape& tape = StoryTape();
    std::vector<std::vector<double>> runs(tape.frames.size());
    for (int r = 0; r < kSurveyRuns; ++r) {
        auto host = StartGame(StoreKind::Memory);
        for (size_t i = 0; i < tape.frames.size(); ++i) {
            auto t0 = Clock::now();
            PlayFrame(*host, tape.frames[i]);
            runs[i].push_back(MicrosSince(t0));
        }
    }
    std::vector<double> median;
    for (auto& r : runs) median.push_back(Quantile(r, 0.5));
    return median;
}

Window Busiest(const std::vector<double>& cost, size_t first, size_t end) {
    first = std::min(end, first + kSkipAfterLoad);
    if (end - first <= kWindow) return {first, end, 0};
    Window best{first, first + kWindow, 0};
    double bestMedian = -1;
    for (size_t b = first; b + kWindow <= end; ++b) {
        std::vector<double> w(cost.begin() + static_cast<long>(b), cost.begin() + static_cast<long>(b + kWindow));
        double m = Quantile(w, 0.5);
        if (m > bestMedian) {
            bestMedian = m;
            best = {b, b + kWindow};
        }
    }
    return best;
}

const std::map<std::string, Window>& Windows() {
    static const std::map<std::string, Window> windows = [] {
        std::map<std::string, Window> out;
        const Tape& tape = StoryTape();
        std::vector<double> cost = Survey();
        for (const auto& [name, first] : tape.segments) {
            if (name.empty() || out.count(name)) continue;
            auto [b, e] = tape.Segment(name);
            out[name] = Busiest(cost, b, e);
            std::vector<double> all(cost.begin() + static_cast<long>(b), cost.begin() + static_cast<long>(e));
            out[name].levelMedian = Quantile(all, 0.5);
        }
        return out;
    }();
    return windows;
}

void BusiestFrame(benchmark::State& state, const std::string& level) {
    const Tape& tape = StoryTape();
    const Window w = Windows().at(level);
    std::unique_ptr<GameHost> host;
    size_t at = w.end;
    std::vector<double> samples;
    double items = 0;
    for (auto _ : state) {
        if (at == w.end) {
            state.PauseTiming();
            host.reset();
            host = StartGame(StoreKind::Memory);
            for (at = 0; at < w.begin; ++at) PlayFrame(*host, tape.frames[at]);
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        PlayFrame(*host, tape.frames[at]);
        samples.push_back(MicrosSince(t0));
        ++at;
        state.PauseTiming();
        if (Loaded() != tape.frames[at - 1].loaded) {
            state.SkipWithError("the replay left the recorded story");
            break;
        }
        items += static_cast<double>(host->engine().Get<RenderSystem>()->drawList().ItemCount());
        state.ResumeTiming();
    }
    const double n = static_cast<double>(samples.size());
    state.counters["level_median_us"] = w.levelMedian;
    state.counters["from_s"] = static_cast<double>(w.begin + 1) * host->engine().config().frameTime;
    state.counters["draw_items"] = n > 0 ? items / n : 0;
    state.counters["frames"] = n;
    state.counters["median_us"] = Quantile(samples, 0.5);
    state.counters["p99_us"] = Quantile(samples, 0.99);
    state.counters["max_us"] = Quantile(samples, 1.0);
}

}  // namespace

void RegisterFrameBenchmarks() {
    const Tape& tape = StoryTape();
    std::vector<std::string> levels;
    for (const auto& [name, first] : tape.segments)
        if (!name.empty() && std::find(levels.begin(), levels.end(), name) == levels.end()) levels.push_back(name);
    int order = 10;
    for (const std::string& level : levels) {
        const std::string name = "BusiestFrame/" + level;
        benchmark::RegisterBenchmark(name.c_str(), [level](benchmark::State& s) { BusiestFrame(s, level); })
            ->Iterations(static_cast<benchmark::IterationCount>(kWindow * kWindowsTimed))
            ->Unit(benchmark::kMicrosecond);
        AddRow(order++, "Busiest frame of " + level + ", median", name, "median_us", "us")
            .Budget(50, "≤ 50 µs")
            .With("p99_us", "p99", "us")
            .With("draw_items", "draw items:", "")
            .With("from_s", "from", "s")
            .With("level_median_us", "the whole level's median", "us");
    }
}

}  // namespace mw::bench
