// The desktop window's frame on level 8's busiest second, for each renderer
// (SDL's software rasteriser and the accelerated one when there is one): the
// real window, the real painter, the story tape as input.
//
// The busiest second is found by measuring: the tape is played headless up to
// level_08, then the level is played through the window, and the second (60
// frames) with the highest median work is its busiest. That second is then
// played again kReplays times, each time from a fresh game, with the window
// drawing from kWarmFrames before it so the painter's caches are as in play.
//
// A frame's work is what GameWindow::Frame spends before showing it: events,
// the game's step and the drawing; showing it (SDL_RenderPresent, with vsync
// off) is reported beside it, since the software renderer copies the whole
// picture to the window there. Without DISPLAY the program starts an X server
// of its own (Xvfb). Prints markdown rows of the form mw_bench's table uses.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "frontends/desktop/Window.h"

extern char** environ;

namespace mw::bench {
namespace {

constexpr size_t kSecond = 60;
constexpr size_t kSkipAfterLoad = 2;
constexpr size_t kWarmFrames = 30;
constexpr int kReplays = 20;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr const char* kLevel = "level_08";

const char* const kUsage =
    "usage: mw_window_bench [--replays N] [--renderer NAME]...\n"
    "  Without DISPLAY an Xvfb of its own is started. Renderers: SDL's names\n"
    "  (software, opengl, opengles2, ...); default: software and the first accelerated one.\n";

// An X server of this program's own, on a display it picks itself.
class Xvfb {
public:
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                              "-noreset", nullptr};
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            pid_ = 0;
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

private:
    pid_t pid_ = 0;
};

struct Opened {
    std::unique_ptr<GameHost> host;
    std::unique_ptr<desktop::GameWindow> window;
};

Opened Open(const std::string& renderer) {
    Opened o;
    o.host = StartGame(StoreKind::Memory);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer.c_str());
    desktop::WindowOptions options;
    options.painter.contentDir = SourceDir() + "/content";
    options.width = 540;  // the reference phone's shape, as the tape was played on
    options.height = 960;
    options.vsync = false;
    auto window = desktop::GameWindow::Open(*o.host, options);
    if (!window) Die(window.error().ToString());
    o.window = std::move(*window);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(o.window->renderer(), &info) != 0 || renderer != info.name)
        Die("asked for the " + renderer + " renderer, got " + (info.name ? info.name : "none"));
    SDL_ShowWindow(o.window->window());
    return o;
}

struct Sample {
    double work = 0, present = 0;  // ms
    double cpu = 0;                // ms of this thread's processor time, the whole frame
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// Tape frames [from, to) through the window; the earlier ones headless.
std::vector<Sample> Play(const std::string& renderer, size_t drawFrom, size_t from, size_t to) {
    const Tape& tape = StoryTape();
    Opened o = Open(renderer);
    for (size_t i = 0; i < drawFrom; ++i) PlayFrame(*o.host, tape.frames[i]);
    std::vector<Sample> out;
    const float dt = o.host->engine().config().frameTime;
    for (size_t i = drawFrom; i < to; ++i) {
        for (const RawInputEvent& e : tape.frames[i].input) o.host->input().Push(e);
        const double cpu = ThreadCpuMs();
        if (!o.window->Frame(dt)) Die("the window closed");
        if (i >= from)
            out.push_back({1000 * o.window->stats().lastWork, 1000 * o.window->stats().lastPresent, ThreadCpuMs() - cpu});
    }
    return out;
}

size_t BusiestSecond(const std::vector<Sample>& level) {
    size_t best = 0;
    double bestMedian = -1;
    for (size_t b = kSkipAfterLoad; b + kSecond <= level.size(); ++b) {
        std::vector<double> w;
        for (size_t i = b; i < b + kSecond; ++i) w.push_back(level[i].work);
        const double m = Quantile(w, 0.5);
        if (m > bestMedian) bestMedian = m, best = b;
    }
    return best;
}

std::string Ms(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : "%.2f", v);
    return std::string(buf) + " ms";
}

void Measure(const std::string& renderer, int replays) {
    const Tape& tape = StoryTape();
    const auto [first, end] = tape.Segment(kLevel);
    if (end <= first + kSkipAfterLoad + kSecond) Die(std::string("the story tape has no ") + kLevel);
    const std::vector<Sample> level = Play(renderer, first, first, end);
    std::vector<double> levelWork;
    for (const Sample& s : level) levelWork.push_back(s.work);
    const double levelMedian = Quantile(levelWork, 0.5);
    const size_t busiest = first + BusiestSecond(level);

    std::vector<double> work, present, cpu;
    for (int r = 0; r < replays; ++r) {
        const size_t warm = busiest >= first + kWarmFrames ? busiest - kWarmFrames : first;
        for (const Sample& s : Play(renderer, warm, busiest, busiest + kSecond)) {
            work.push_back(s.work);
            present.push_back(s.present);
            cpu.push_back(s.cpu);
        }
    }
    const double median = Quantile(work, 0.5), p99 = Quantile(work, 0.99);
    const double presentMedian = Quantile(present, 0.5), cpuMedian = Quantile(cpu, 0.5);
    const double seconds = static_cast<double>(busiest) / 60.0;
    std::printf("| Desktop window, busiest second of %s, %s renderer, frame work median | %s (p99 %s, showing it %s, "
                "processor time of the whole frame %s, from %.0f s, the whole level's median %s) | ≤ %.1f ms | %s |\n",
                kLevel, renderer.c_str(), Ms(median).c_str(), Ms(p99).c_str(), Ms(presentMedian).c_str(),
                Ms(cpuMedian).c_str(), seconds, Ms(levelMedian).c_str(), kBudgetMs,
                median + presentMedian <= kBudgetMs ? "yes" : "**no**");
    std::fflush(stdout);
}

// The first renderer SDL offers that is not the software one and opens here.
std::string Accelerated() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || std::strcmp(info.name, "software") == 0) continue;
        SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
        if (!w) continue;
        SDL_Renderer* r = SDL_CreateRenderer(w, i, SDL_RENDERER_ACCELERATED);
        if (r) SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
        if (r) return info.name;
    }
    return "";
}

int Main(int argc, char** argv) {
    int replays = kReplays;
    std::vector<std::string> renderers;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((a == "--replays" || a == "--renderer") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--renderer") {
                renderers.push_back(v);
                continue;
            }
            char* rest = nullptr;
            const long n = std::strtol(v.c_str(), &rest, 10);
            if (v.empty() || *rest || n < 1 || n > 1000) {
                std::fprintf(stderr, "mw_window_bench: --replays takes a number from 1 to 1000, not '%s'\n%s",
                             v.c_str(), kUsage);
                return 2;
            }
            replays = static_cast<int>(n);
            continue;
        }
        std::fprintf(stderr, "mw_window_bench: unknown option '%s'\n%s", a.c_str(), kUsage);
        return 2;
    }
    static Xvfb x;  // static: stopped at exit also when a failure ends the program
    if (!std::getenv("DISPLAY") && !x.Start()) Die("no DISPLAY and Xvfb cannot start (apt-get install xvfb)");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (Status s = desktop::StartVideo()) Die(s->ToString());
    StoryTape();  // recorded before any window opens
    if (renderers.empty()) {
        renderers.push_back("software");
        if (std::string a = Accelerated(); !a.empty()) renderers.push_back(a);
    }
    for (const std::string& r : renderers) Measure(r, replays);
    desktop::StopVideo();
    return 0;
}

}  // namespace
}  // namespace mw::bench

int main(int argc, char** argv) { return mw::bench::Main(argc, argv); }
