/*
 * Starts the game for the suites, turns the story script into a tape of input, and supplies
 * scratch paths, quantiles and memory figures. Record parses the script, starts a fresh in-memory
 * game and drives it through Recorder, whose Frame hands the pending events to PlayFrame and then
 * notes what is loaded. Replays use the same PlayFrame, so in both cases a frame's events are
 * queued before its step. The scratch folder and the tape are each made on first use and kept. A
 * game that cannot start ends the process through Die.
 */
#include "platform/services/Accessibility.h"
#include "bench/BenchSupport.h"

#include "frontends/host/HeadlessRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "feedback/VibrationManager.h"
#include "frontends/host/RunScript.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Shape2D.h"
#include "story/LevelManager.h"
#include "ui/DialogueBoxUI.h"

namespace mw::bench {

std::string SourceDir() { return MW_SOURCE_DIR; }

const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw-bench-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in this buffer, so the string has to be
        // writable and holds the result afterwards.
        if (!mkdtemp(pattern.data())) Die("cannot make a scratch folder from " + pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return pattern;
    }();
    return dir;
}

// The counter is shared by all names: asking twice for progress.sqlite gives 1-progress.sqlite,
// then 2-progress.sqlite. Only the path is made, not the file.
std::string ScratchPath(const std::string& name) {
    static int n = 0;
    return ScratchDir() + "/" + std::to_string(++n) + "-" + name;
}

void Die(const std::string& what) {
    std::fprintf(stderr, "mw_bench: %s\n", what.c_str());
    // Status 2 differs from the 1 that main returns for an unknown flag. exit does not unwind the
    // stack, so the callers' locals are not destroyed.
    std::exit(2);
}

void ResetGameStatics() {
    DialogueBoxUI::isTyping = false;
    VibrationManager::vibrationsEnabled = true;
}

std::unique_ptr<GameHost> StartGame(StoreKind store, const std::string& storePath) {
    ResetGameStatics();
    GameOptions options;
    options.contentDir = SourceDir() + "/content";
    options.memoryStore = store == StoreKind::Memory;
    if (!options.memoryStore) options.storePath = storePath.empty() ? ScratchPath("progress.sqlite") : storePath;
    // Analytics lines are written as in the game, but never into the user's folder.
    options.eventsPath = ScratchDir() + "/events.jsonl";
    auto host = GameHost::Start(options);
    // Callers use the returned host without checking it, which holds because a failed start does
    // not return.
    if (!host) Die(host.error().ToString());
    return std::move(*host);
}

std::string Loaded() {
    LevelManager* m = LevelManager::instance.get();
    if (!m) return "";
    GameObject& holder = m->gameObject();
    // The index is tested before it is lowered, so the body sees childCount - 1 down to 0 and an
    // empty holder does not wrap round.
    for (size_t i = holder.childCount(); i-- > 0;)
        if (!holder.child(i)->IsDestroyPending()) return holder.child(i)->name;
    return "";
}

void PlayFrame(GameHost& host, const TapeFrame& frame) {
    InputQueue& q = host.input();
    for (const RawInputEvent& e : frame.input) q.Push(e);
    host.Step();
}

std::pair<size_t, size_t> Tape::Segment(const std::string& loaded) const {
    // A stretch ends where the next one begins, and the last ends with the tape. With A starting
    // at 120, B at 300 and 450 frames in all, A gives {120, 300} and B {300, 450}. An unknown name
    // gives the empty range {0, 0}.
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].first == loaded)
            return {segments[i].second, i + 1 < segments.size() ? segments[i + 1].second : frames.size()};
    return {0, 0};
}

namespace {

// Plays the script as `meanwhile run` does, writing down each frame's input.
class Recorder {
public:
    explicit Recorder(GameHost& host) : host_(host) {}

    // Nothing reaches the game until the next Frame, which takes all pending events at once.
    void Push(RawInputEvent e) { pending_.push_back(e); }
    void Frame() {
        TapeFrame f;
        f.input = std::move(pending_);
        pending_.clear();
        PlayFrame(host_, f);
        f.loaded = Loaded();
        // This frame is not in the tape yet, so frames.size() is its own index. A return to an
        // earlier name opens a new stretch.
        if (tape.segments.empty() || tape.segments.back().first != f.loaded)
            tape.segments.push_back({f.loaded, tape.frames.size()});
        tape.frames.push_back(std::move(f));
    }
    // Relies on each step advancing the clock. The small tolerance keeps rounding in the summed
    // time from adding a frame: half a second at 60 frames per second should give 30, not 31.
    void RunFor(float seconds) {
        Engine& e = host_.engine();
        double target = e.clock().time + seconds;
        while (e.clock().time + 1e-6 < target) Frame();
    }
    // Down and up go into separate frames, so the touch lasts over a frame boundary.
    void Tap(Vec2 at) {
        Push({RawInputKind::TouchDown, 0, at});
        Frame();
        Push({RawInputKind::TouchUp, 0, at});
        Frame();
    }
    // Takes two frames more than the movement itself: half a second at 60 per second is 1 down, 30
    // moves and 1 up. The last move has the fraction 1 and so lands on the end point. A duration
    // of zero still gets one move, which also avoids dividing by zero.
    void Drag(Vec2 from, Vec2 to, float seconds) {
        Push({RawInputKind::TouchDown, 0, from});
        Frame();
        const float dt = host_.engine().config().frameTime;
        int frames = std::max(1, static_cast<int>(std::lround(seconds / dt)));
        for (int i = 1; i <= frames; ++i) {
            Push({RawInputKind::TouchMove, 0, from + (to - from) * (static_cast<float>(i) / frames)});
            Frame();
        }
        Push({RawInputKind::TouchUp, 0, to});
        Frame();
    }

    Tape tape;

private:
    GameHost& host_;
    std::vector<RawInputEvent> pending_;
};

Tape Record(const std::string& scriptPath) {
    std::ifstream in(scriptPath);
    if (!in) Die(scriptPath + ": cannot read the story script");
    std::stringstream text;
    text << in.rdbuf();
    // Parsed as a whole before the game starts, so a malformed script stops the run before any
    // frame is played.
    auto steps = ParseRunScript(text.str(), scriptPath);
    if (!steps) Die(steps.error().ToString());

    auto host = StartGame(StoreKind::Memory);
    Recorder r(*host);
    for (const RunStep& s : *steps) {
        Vec2 at;
        switch (s.kind) {
            case RunStep::Kind::Wait: r.RunFor(s.seconds); break;
            case RunStep::Kind::Tap: r.Tap(ScriptPointToScreen(s.x1, s.y1)); break;
            // The object is looked up only when its step is reached, so its position is the one
            // the earlier steps left it in.
            case RunStep::Kind::TapObject:
                if (!ObjectScreenCentre(host->engine().scene(), s.name, at))
                    Die(scriptPath + ": line " + std::to_string(s.line) + ": no active object named '" + s.name + "'");
                r.Tap(at);
                break;
            case RunStep::Kind::Drag: r.Drag(ScriptPointToScreen(s.x1, s.y1), ScriptPointToScreen(s.x2, s.y2), s.seconds); break;
            case RunStep::Kind::DragObject:
                if (!ObjectScreenCentre(host->engine().scene(), s.name, at))
                    Die(scriptPath + ": line " + std::to_string(s.line) + ": no active object named '" + s.name + "'");
                r.Drag(at, ScriptPointToScreen(s.x2, s.y2), s.seconds);
                break;
            case RunStep::Kind::Press: {
                const int id = Accessibility::Get().FindByLabel(s.name);
                if (!id) Die(scriptPath + ": line " + std::to_string(s.line) + ": nothing offered labelled '" + s.name + "'");
                Accessibility::Get().Activate(id);
                r.Frame();
                break;
            }
            case RunStep::Kind::Key: {
                // The queue knows how key names become events.
                InputQueue encode;
                // This queue only translates and never reaches the host. Each event it yields gets
                // a frame of its own, so press and release are not seen in the same step.
                encode.KeyDown(s.name);
                encode.KeyUp(s.name);
                for (; !encode.empty(); encode.PopFront()) {
                    r.Push(encode.front());
                    r.Frame();
                }
                break;
            }
        }
    }
    // The tape is a member of a local, which a plain return would copy.
    return std::move(r.tape);
}

}  // namespace

const Tape& StoryTape() {
    // The first call plays the whole story, so make it outside timed code.
    static const Tape tape = Record(SourceDir() + "/bench/story.txt");
    return tape;
}

double Quantile(std::vector<double>& samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // Five samples at q = 0.5 give ceil(2.5) = 3, the third smallest, at index 2. The clamp lifts
    // the rank 0 of q = 0 to 1, as subtracting 1 from 0 would wrap.
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(samples.size())));
    return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

namespace {
// The field name includes its colon and must begin the line. atol skips the blanks after it and
// stops at the unit, so "VmRSS:   5120 kB" gives 5120. The result is 0 when the file cannot be
// opened or has no such field.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::char_traits<char>::length(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n);
    return 0;
}
}  // namespace

long PeakRssKb() { return StatusKb("VmHWM:"); }
long RssKb() { return StatusKb("VmRSS:"); }

}  // namespace mw::bench
