// Saved progress on a real SQLite file: the story played with the desktop
// store, every write timed where it happens. A Set only changes the store's
// memory; the frame's writes are committed together as the frame ends (one
// transaction, one sync with synchronous=FULL), on the game's one thread, so
// both costs land inside the frame that wrote; the game's own work of that
// frame is the rest.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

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

    double commitMicros = 0;  // the frame's commit
    std::vector<double> commits;

    void NewFrame() {
        writes = 0;
        micros = 0;
        commitMicros = 0;
        wroteAlliance = false;
    }
    // The engine's frame-end hook, timed.
    void Commit() {
        auto t0 = Clock::now();
        inner_.Flush();
        commitMicros = MicrosSince(t0);
        if (writes > 0) commits.push_back(commitMicros);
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
    std::vector<double> decisionStore, decisionCommit, decisionFrame, decisionWrites, own, storeMax, writeFrames, each,
        commits;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = StartGame(StoreKind::Sqlite);
        auto timing = std::make_unique<TimingStore>(host->store());
        PreferenceStore::SetCurrent(timing.get());
        TimingStore* t = timing.get();
        host->engine().SetFrameEndHook([t] { t->Commit(); });
        state.ResumeTiming();
        double frames = 0, worstOwn = 0, worstStore = 0;
        for (const TapeFrame& f : tape.frames) {
            timing->NewFrame();
            auto t0 = Clock::now();
            PlayFrame(*host, f);
            const double us = MicrosSince(t0);
            if (timing->writes == 0) continue;
            frames += 1;
            const double store = timing->micros + timing->commitMicros;
            worstOwn = std::max(worstOwn, us - store);
            worstStore = std::max(worstStore, store);
            // The first level's decision pays money and stores the gang chosen.
            if (timing->wroteAlliance) {
                decisionStore.push_back(store);
                decisionCommit.push_back(timing->commitMicros);
                decisionFrame.push_back(us);
                decisionWrites.push_back(timing->writes);
            }
        }
        own.push_back(worstOwn);
        storeMax.push_back(worstStore);
        writeFrames.push_back(frames);
        each.insert(each.end(), timing->each.begin(), timing->each.end());
        commits.insert(commits.end(), timing->commits.begin(), timing->commits.end());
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
    state.counters["decision_commit_us"] = Quantile(decisionCommit, 0.5);
    state.counters["commit_us"] = Quantile(commits, 0.5);
    state.counters["commit_p99_us"] = Quantile(commits, 0.99);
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

// The store alone, no story: frames of `writes` changed values each (2: a
// decision's money and gang; 19: about what a level saves in all), each
// frame committed as the game's frames are. Every frame's sync is in the
// figure.
void FrameCommits(benchmark::State& state, int writes) {
    auto opened = SqliteStore::Open(ScratchPath("frames.sqlite"));
    if (!opened) Die(opened.error().ToString());
    SqliteStore& store = **opened;
    std::vector<double> frames;
    int value = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ++value;
        for (int i = 0; i < writes; ++i) store.SetInt("ITEM_" + std::to_string(i), value);
        store.Flush();
        frames.push_back(MicrosSince(t0));
    }
    state.counters["frame_us"] = Quantile(frames, 0.5);
    state.counters["frame_p99_us"] = Quantile(frames, 0.99);
}

// For comparison, not the game: how the store wrote before, each value its
// own autocommitted transaction in WAL mode with synchronous=NORMAL (no sync
// at a commit), on the same schema and with the same exclusive lock.
void OldAutocommits(benchmark::State& state, int writes) {
    const std::string path = ScratchPath("autocommit.sqlite");
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Die(path + ": cannot open");
    for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                            "WITHOUT ROWID"})
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Die(path + ": " + sqlite3_errmsg(db));
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, 1, ?2)", -1, &upsert, nullptr);
    std::vector<double> frames;
    int value = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ++value;
        for (int i = 0; i < writes; ++i) {
            const std::string key = "ITEM_" + std::to_string(i);
            sqlite3_bind_text(upsert, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(upsert, 2, value);
            if (sqlite3_step(upsert) != SQLITE_DONE) Die(path + ": " + sqlite3_errmsg(db));
            sqlite3_reset(upsert);
        }
        frames.push_back(MicrosSince(t0));
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.counters["frame_us"] = Quantile(frames, 0.5);
    state.counters["frame_p99_us"] = Quantile(frames, 0.99);
}

}  // namespace

void RegisterStoreBenchmarks() {
    for (int writes : {2, 19}) {
        const std::string n = std::to_string(writes);
        benchmark::RegisterBenchmark(("Store/frame_" + n).c_str(), FrameCommits, writes)
            ->Iterations(400)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Store/autocommit_normal_" + n).c_str(), OldAutocommits, writes)
            ->Iterations(400)
            ->Unit(benchmark::kMicrosecond);
    }
    AddRow(42, "A frame's 2 writes to the SQLite store, committed as the frame ends (one sync, synchronous=FULL)",
           "Store/frame_2", "frame_us", "us")
        .With("frame_p99_us", "p99", "us");
    AddRow(43, "A frame's 19 writes, the same way", "Store/frame_19", "frame_us", "us").With("frame_p99_us", "p99", "us");
    AddRow(44, "Before, for comparison: 2 writes, one autocommit each, synchronous=NORMAL (no sync)",
           "Store/autocommit_normal_2", "frame_us", "us")
        .With("frame_p99_us", "p99", "us");
    AddRow(45, "Before, for comparison: 19 writes, one autocommit each, synchronous=NORMAL",
           "Store/autocommit_normal_19", "frame_us", "us")
        .With("frame_p99_us", "p99", "us");
    AddRow(40,
           "A decision's writes to the SQLite store, inside its frame (one commit as the frame ends, one sync: "
           "synchronous=FULL)",
           "Store/story", "decision_store_us", "us")
        .With("decision_writes", "writes:", "")
        .With("decision_commit_us", "its commit", "us")
        .With("decision_frame_us", "whole frame", "us")
        .With("write_us", "one write to memory", "us")
        .With("commit_us", "a frame's commit", "us")
        .With("commit_p99_us", "p99", "us");
    AddRow(41, "Game's own work in a frame while the store writes, worst of the story", "Store/story", "worst_own_us",
           "us")
        .Budget(1000, "≤ 1 ms")
        .With("write_frames", "frames with writes:", "")
        .With("worst_store_us", "worst store time", "us")
        .With("worst_own_max_us", "in the slowest of the replays", "us");
}

}  // namespace mw::bench
