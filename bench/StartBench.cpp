// What needs a fresh process (mw_start_probe, beside this program): the cold
// start, from just before the process is spawned to the end of its first
// frame with the whole story loaded and the saved progress open, and the peak
// resident memory of a whole playthrough of bench/story.txt.
//
// "Cold" is the process, not the disk: the files are in the system's cache
// after the first start, which is not timed (it makes the save file, so the
// timed starts are those of a returning player).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "bench/GrownContent.h"

extern char** environ;

namespace mw::bench {
namespace {

std::string ProbePath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "mw_start_probe").string();
}

long long Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Runs the probe; returns its standard output (or what it wrote to the pipe
// given as its last argument when `pipeLast`), empty on failure.
std::string RunProbe(std::vector<std::string> args, bool pipeLast, long long* spawnedAt, long long* answeredAt) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!pipeLast) posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    else args.push_back(std::to_string(fds[1]));
    args.insert(args.begin(), ProbePath());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (spawnedAt) *spawnedAt = Now();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) {
            if (answeredAt && out.empty()) *answeredAt = Now();
            out.append(buf, static_cast<size_t>(n));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    return out;
}

void ColdStart(benchmark::State& state, const std::string& content) {
    const std::string store = ScratchPath("cold.sqlite");
    // The first start makes the save file; not timed.
    if (RunProbe({"start", content, store}, true, nullptr, nullptr).empty()) {
        state.SkipWithError(("cannot run " + ProbePath()).c_str());
        return;
    }
    std::vector<double> total, toMain, gameStart, firstFrame, peak;
    for (auto _ : state) {
        long long spawned = 0, answered = 0;
        std::string line = RunProbe({"start", content, store}, true, &spawned, &answered);
        std::istringstream in(line);
        std::string a, b, c, d;
        long long mainAt = 0, startedAt = 0, frameAt = 0, peakKb = 0;
        if (!(in >> a >> mainAt >> b >> startedAt >> c >> frameAt >> d >> peakKb)) {
            state.SkipWithError("the probe gave no timings");
            return;
        }
        total.push_back((answered - spawned) / 1000.0);
        toMain.push_back((mainAt - spawned) / 1000.0);
        gameStart.push_back((startedAt - mainAt) / 1000.0);
        firstFrame.push_back((frameAt - startedAt) / 1000.0);
        peak.push_back(peakKb / 1024.0);
    }
    state.counters["median_ms"] = Quantile(total, 0.5) / 1000;
    state.counters["max_ms"] = Quantile(total, 1.0) / 1000;
    state.counters["to_main_ms"] = Quantile(toMain, 0.5) / 1000;
    state.counters["game_start_ms"] = Quantile(gameStart, 0.5) / 1000;
    state.counters["first_frame_ms"] = Quantile(firstFrame, 0.5) / 1000;
    state.counters["peak_mb"] = Quantile(peak, 1.0);
}

void PeakMemory(benchmark::State& state) {
    std::vector<double> peak;
    double frames = 0, rss = 0;
    for (auto _ : state) {
        std::string out = RunProbe({"play", SourceDir() + "/content", ScratchPath("play.sqlite"),
                                    SourceDir() + "/bench/story.txt"},
                                   false, nullptr, nullptr);
        std::istringstream in(out);
        std::string a, b, c;
        long peakKb = 0, rssKb = 0;
        if (!(in >> a >> peakKb >> b >> rssKb >> c >> frames)) {
            state.SkipWithError("the playthrough did not finish");
            return;
        }
        peak.push_back(peakKb / 1024.0);
        rss = rssKb / 1024.0;
    }
    state.counters["peak_mb"] = Quantile(peak, 1.0);
    state.counters["end_mb"] = rss;
    state.counters["frames"] = frames;
}

}  // namespace

void RegisterStartBenchmarks() {
    benchmark::RegisterBenchmark("ColdStart", [](benchmark::State& s) { ColdStart(s, SourceDir() + "/content"); })
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    AddRow(60, "Cold start: process start to the end of the first frame, whole story loaded, median", "ColdStart",
           "median_ms", "ms")
        .Budget(40, "≤ 40 ms")
        .With("to_main_ms", "to main", "ms")
        .With("game_start_ms", "content, store and scene", "ms")
        .With("first_frame_ms", "first frame", "ms")
        .With("max_ms", "worst", "ms")
        .With("peak_mb", "peak memory", "MB");
    // The grown folders are written when the run reaches them, not when registered.
    benchmark::RegisterBenchmark("ColdStart/lines_10000",
                                 [](benchmark::State& s) { ColdStart(s, ContentWithLines(10000)); })
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    AddRow(62, "Cold start with a level of 10,000 more lines, median", "ColdStart/lines_10000", "median_ms", "ms")
        .Budget(100, "≤ 100 ms")
        .With("game_start_ms", "content, store and scene", "ms")
        .With("max_ms", "worst", "ms");
    AddRow(63, "Peak memory (resident) of that start, to the end of its first frame", "ColdStart/lines_10000",
           "peak_mb", "MB")
        .Budget(50, "≤ 50 MB");
    benchmark::RegisterBenchmark("ColdStart/levels_128",
                                 [](benchmark::State& s) { ColdStart(s, ContentWithLevels(128)); })
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    AddRow(64, "Cold start with 128 more levels (copies of the story's), median", "ColdStart/levels_128", "median_ms",
           "ms")
        .With("game_start_ms", "content, store and scene", "ms")
        .With("peak_mb", "peak memory", "MB");
    benchmark::RegisterBenchmark("PeakMemory/story", PeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);
    AddRow(70, "Peak memory (resident) of a full playthrough", "PeakMemory/story", "peak_mb", "MB")
        .Budget(50, "< 50 MB")
        .With("end_mb", "at the end", "MB")
        .With("frames", "frames:", "");
}

}  // namespace mw::bench
