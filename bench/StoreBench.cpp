// Saved progress on a real SQLite file: the story played with the desktop
// store, every write timed where it happens. A Set commits before it
// returns, on the game's one thread, so its cost lands inside the frame that
// asked for it; the game's own work of that frame is the rest.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "story/SaveManager.h"

namespace mw::bench {
namespace {

class TimingStore final : public PreferenceStore {
public:
    explicit TimingStore(PreferenceStore& inner) : inner_(inner) {}

    int writes = 0;
    double micros = 0;
    bool wroteAlliance = false;
    std::vector<double> each;

    void NewFrame() {
        writes = 0;
        micros = 0;
        wroteAlliance = false;
    }

protected:
    std::optional<PrefValue> Read(std::string_view key) override { return inner_.Get(key); }
    void Write(std::string_view key, PrefValue value) override {
        auto t0 = Clock::now();
        inner_.Set(key, std::move(value));
        const double us = MicrosSince(t0);
        micros += us;
        each.push_back(us);
        ++writes;
        if (key == SaveManager::kAlliance) wroteAlliance = true;
    }

private:
    PreferenceStore& inner_;
};

void DecisionWrites(benchmark::State& state) {
    const Tape& tape = StoryTape();
    std::vector<double> decisionStore, decisionFrame, decisionWrites, own, storeMax, writeFrames, each;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = StartGame(StoreKind::Sqlite);
        auto timing = std::make_unique<TimingStore>(host->store());
        PreferenceStore::SetCurrent(timing.get());
        state.ResumeTiming();
        double frames = 0, worstOwn = 0, worstStore = 0;
        for (const TapeFrame& f : tape.frames) {
            timing->NewFrame();
            auto t0 = Clock::now();
            PlayFrame(*host, f);
            const double us = MicrosSince(t0);
            if (timing->writes == 0) continue;
            frames += 1;
            worstOwn = std::max(worstOwn, us - timing->micros);
            worstStore = std::max(worstStore, timing->micros);
            // The first level's decision pays money and stores the gang chosen.
            if (timing->wroteAlliance) {
                decisionStore.push_back(timing->micros);
                decisionFrame.push_back(us);
                decisionWrites.push_back(timing->writes);
            }
        }
        own.push_back(worstOwn);
        storeMax.push_back(worstStore);
        writeFrames.push_back(frames);
        each.insert(each.end(), timing->each.begin(), timing->each.end());
        state.PauseTiming();
        PreferenceStore::SetCurrent(&host->store());
        host.reset();  // its components may still write while they go
        timing.reset();
        state.ResumeTiming();
    }
    if (decisionStore.empty()) {
        state.SkipWithError("the story script never reached the first decision");
        return;
    }
    state.counters["decision_writes"] = Quantile(decisionWrites, 0.5);
    state.counters["decision_store_us"] = Quantile(decisionStore, 0.5);
    state.counters["decision_frame_us"] = Quantile(decisionFrame, 0.5);
    state.counters["write_frames"] = Quantile(writeFrames, 0.5);
    state.counters["write_us"] = Quantile(each, 0.5);
    state.counters["write_p99_us"] = Quantile(each, 0.99);
    // The story's worst frame is taken in each replay; its median over the
    // replays, since the slowest replay mostly measures the machine's other load.
    state.counters["worst_store_us"] = Quantile(storeMax, 0.5);
    state.counters["worst_own_us"] = Quantile(own, 0.5);
    state.counters["worst_own_max_us"] = Quantile(own, 1.0);
}

}  // namespace

void RegisterStoreBenchmarks() {
    benchmark::RegisterBenchmark("Store/story", DecisionWrites)->Iterations(12)->Unit(benchmark::kMillisecond);
    AddRow(40, "A decision's writes to the SQLite store, inside its frame (they block it: synchronous commits)",
           "Store/story", "decision_store_us", "us")
        .With("decision_writes", "writes:", "")
        .With("decision_frame_us", "whole frame", "us")
        .With("write_us", "one write", "us")
        .With("write_p99_us", "p99", "us");
    AddRow(41, "Game's own work in a frame while the store writes, worst of the story", "Store/story", "worst_own_us",
           "us")
        .Budget(1000, "≤ 1 ms")
        .With("write_frames", "frames with writes:", "")
        .With("worst_store_us", "worst store time", "us")
        .With("worst_own_max_us", "in the slowest of the replays", "us");
}

}  // namespace mw::bench
