// A small program with nothing but the game in it, for what needs a process
// of its own: the cold start (process start to the first frame) and the
// peak memory of a whole playthrough. The benchmark starts it.
//
//   mw_start_probe start CONTENT STORE FD
//       starts the game, runs one frame, writes to FD one line of
//       CLOCK_MONOTONIC nanoseconds and the peak resident set so far:
//       "main M started S frame F peak_kb P"
//   mw_start_probe play CONTENT STORE SCRIPT
//       plays the script headless; prints "peak_kb P rss_kb R frames N"
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/RunScript.h"
#include "platform/log/Log.h"

namespace {

long long Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::char_traits<char>::length(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: mw_start_probe start CONTENT STORE FD | play CONTENT STORE SCRIPT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const long long mainAt = Now();
    if (argc != 5) return Usage();
    const std::string mode = argv[1];
    mw::Log::SetQuiet(true);
    mw::GameOptions options;
    options.contentDir = argv[2];
    options.storePath = argv[3];
    auto host = mw::GameHost::Start(options);
    if (!host) {
        std::fprintf(stderr, "mw_start_probe: %s\n", host.error().ToString().c_str());
        return 1;
    }
    if (mode == "start") {
        const long long startedAt = Now();
        (*host)->Step();
        const long long frameAt = Now();
        const std::string line = "main " + std::to_string(mainAt) + " started " + std::to_string(startedAt) +
                                 " frame " + std::to_string(frameAt) + " peak_kb " +
                                 std::to_string(StatusKb("VmHWM:")) + "\n";
        const int fd = std::atoi(argv[4]);
        if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
        close(fd);
        return 0;
    }
    if (mode == "play") {
        std::ifstream in(argv[4]);
        std::stringstream text;
        text << in.rdbuf();
        auto steps = mw::ParseRunScript(text.str(), argv[4]);
        if (!in || !steps) {
            std::fprintf(stderr, "mw_start_probe: %s: cannot read the script\n", argv[4]);
            return 1;
        }
        mw::HeadlessRunOptions run;
        run.steps = *steps;
        if (mw::RunHeadless(**host, run) != 0) return 1;
        std::printf("peak_kb %ld rss_kb %ld frames %llu\n", StatusKb("VmHWM:"), StatusKb("VmRSS:"),
                    static_cast<unsigned long long>((*host)->engine().clock().frame));
        return 0;
    }
    return Usage();
}
