#pragma once
// What the suites share: where the sources and a scratch folder are, starting
// the real game, the story played once by script and kept as a tape of the
// input each frame received (so later runs replay it exactly, with no script
// logic inside the timed frames), and percentiles.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "frontends/host/GameHost.h"
#include "platform/input/InputQueue.h"

namespace mw::bench {

// The repository (content/, bench/story.txt).
std::string SourceDir();
// A folder of this process under the system's temporary folder, removed at exit.
const std::string& ScratchDir();
// A fresh path in the scratch folder.
std::string ScratchPath(const std::string& name);
// Stops on a failure that leaves nothing to measure.
[[noreturn]] void Die(const std::string& what);

// Game-wide switches that outlive a GameHost, set as at a fresh start (as
// the playthrough tests do).
void ResetGameStatics();

enum class StoreKind { Memory, Sqlite };
// The whole content; `storePath` for Sqlite (empty: a fresh file).
std::unique_ptr<GameHost> StartGame(StoreKind store, const std::string& storePath = "");

struct TapeFrame {
    std::vector<RawInputEvent> input;  // pushed before the frame
    std::string loaded;                // the level or hub on screen after it
};

struct Tape {
    std::vector<TapeFrame> frames;
    // First frame of each stretch of `loaded` (in story order, by name).
    std::vector<std::pair<std::string, size_t>> segments;
    // [first, end) of the first stretch named `loaded`.
    std::pair<size_t, size_t> Segment(const std::string& loaded) const;
};

// bench/story.txt played once on a fresh game with an in-memory store.
const Tape& StoryTape();
// One frame of the tape: its input, then the engine's step.
void PlayFrame(GameHost& host, const TapeFrame& frame);
// Name of what the level loader shows (the newest child it did not destroy).
std::string Loaded();

using Clock = std::chrono::steady_clock;
inline double MicrosSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}
// The q-quantile (0..1) of `samples` (sorted in place), nearest rank.
double Quantile(std::vector<double>& samples, double q);

// Peak and current resident memory of this process, in kB (VmHWM, VmRSS).
long PeakRssKb();
long RssKb();

}  // namespace mw::bench
