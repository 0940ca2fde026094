// `meanwhile`: the game's command line.
//   meanwhile run [--content DIR] [--store FILE] [--events FILE] [--script FILE] [--seed N] [--seconds S] [--record FILE]
//   meanwhile run --replay FILE [--content DIR] [--events FILE] [--record FILE] [--force]
//   meanwhile lint, schema, explore, report (frontends/tools/ToolCommands.h)
//   meanwhile play, meanwhile snapshot (desktop builds: frontends/desktop/Commands.h), meanwhile look (LookCommand.h)
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frontends/host/EventsOutput.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/OutputFile.h"
#include "frontends/host/Replay.h"
#include "frontends/host/RunScript.h"
#include "frontends/host/SetOption.h"
#include "frontends/tools/ToolCommands.h"
#include "frontends/host/SessionRecorder.h"
#include "platform/content/BoundedRead.h"
#include "platform/content/FileSource.h"
#include "platform/engine/Limits.h"
#include "platform/i18n/Strings.h"
#ifdef MW_HAVE_DESKTOP
#include "frontends/desktop/Commands.h"
#include "frontends/desktop/LookCommand.h"
#endif

namespace {

// The literals join into one string, so the #ifdef can drop the desktop lines from the middle; the
// semicolon stands alone after it because it has to end the declaration in both builds.
constexpr const char* kUsage =
    "usage: meanwhile run [--content DIR] [--store FILE] [--events FILE] [--script FILE] [--seed N] [--seconds S]\n"
    "                     [--record FILE] [--screen WxH] [--safe-top N] [--safe-bottom N] [--set KEY=VALUE]... [--lang CODE]\n"
    "       meanwhile run --replay FILE [--content DIR] [--events FILE] [--record FILE] [--force]\n"
    "       meanwhile lint [--content DIR]\n"
    "       meanwhile compile SCRIPT.story\n"
    "       meanwhile stats [--content DIR] [--json]\n"
    "       meanwhile sounds [--content DIR] [--out DIR] [ID...]\n"
    "       meanwhile strings export --lang LANG [--content DIR] | strings import FILE.po [--content DIR]\n"
    "       meanwhile schema [--out DIR]\n"
    "       meanwhile explore [--content DIR] [--level N]... [--budget SECONDS] [--json FILE] [--store FILE]\n"
    "       meanwhile report EVENTS_FILE [--json]\n"
#ifdef MW_HAVE_DESKTOP
    "       meanwhile play [--content DIR] [--store FILE] [--record FILE] [--lang CODE] [--watch] [--mute]\n"
    "       meanwhile snapshot [--content DIR] [--store FILE] [--script FILE] --at MOMENT --out FILE.png [--scale K]\n"
    "       meanwhile look [--content DIR] [--level N]... [--budget SECONDS] [--json FILE] [--shots DIR] [--screen WxH]\n"
#endif
    ;

// Gives 2, the status for bad arguments, so a caller can print the problem and leave in one return
// statement. Trouble met after the arguments were accepted goes through Fails, which gives 1.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// A leading '-' is refused first because strtoull takes it and wraps: "-1" would become
// 18446744073709551615. strtoull sets errno on overflow but does not clear it on success, hence
// the reset. `out` is written only on success.
bool ParseSeed(const char* s, uint64_t& out) {
    if (!*s || *s == '-') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s, &end, 10);
    // A character left at `end` means trailing text, as in "12x".
    if (errno || *end) return false;
    out = v;
    return true;
}

bool ParseSeconds(const char* s, float& out) {
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // The empty string needs its own test: strtod leaves `end` at the terminator and returns 0,
    // which would pass as zero seconds. isfinite catches "nan", which slips through both range
    // tests because its comparisons are false.
    if (errno || *end || !*s || !std::isfinite(v) || v < 0 || v > 86400) return false;
    out = static_cast<float>(v);
    return true;
}

// A replay's analytics go nowhere unless asked: they must not join the player's own events.
class NoEvents final : public mw::EventLog {
protected:
    // Run uses this sink too when no --events is given.
    void WriteLine(const std::string&) override {}
};

// Gives 1 so that the caller can return it directly.
int Fails(const mw::Error& e) {
    std::fprintf(stderr, "meanwhile: %s\n", e.ToString().c_str());
    return 1;
}

// The events file named by --events, opened before the game starts; null without one.
mw::Result<std::unique_ptr<mw::EventsOutput>> OpenEvents(const std::string& path) {
    // No path is a success that holds a null pointer. Callers therefore test twice: the Result for
    // a failed open, then the pointer for whether there is a file at all.
    if (path.empty()) return std::unique_ptr<mw::EventsOutput>();
    return mw::EventsOutput::Open(path);
}

// The end of a run: the recording and then (once the game, which may still
// send events as it goes, has gone) the events file move into place; 1 when
// either failed.
int Finish(std::unique_ptr<mw::GameHost>& host, mw::EventsOutput* events, int status) {
    // The recorder is null when the session is not being recorded. It is reached through the host,
    // and so is the frame number that closes the recording, so this has to come before
    // host.reset().
    if (mw::SessionRecorder* recorder = host->recorder())
        if (mw::Status s = recorder->End(host->engine().clock().frame)) {
            // The 1 from Fails is dropped here: a run that has already failed keeps its own
            // status, and only a 0 turns into 1.
            Fails(*s);
            if (status == 0) status = 1;
        }
    // The host comes in by reference so that the game can be destroyed at this exact point, ahead
    // of the Close below.
    host.reset();
    if (events)
        if (mw::Status s = events->Close()) status = Fails(*s);
    return status;
}

// Settles everything that can refuse the replay (an unreadable recording, unreadable or different
// content) before it opens the events file or starts a game. `game` is a copy, so the change made
// to it below stays here.
int Replay(mw::GameOptions game, const std::string& replayPath, const std::string& eventsPath, bool force) {
    mw::DiskFiles disk;
    auto recording = mw::ReadRecording(disk, replayPath);
    if (!recording) {
        std::fprintf(stderr, "meanwhile: %s\n", recording.error().ToString().c_str());
        return 1;
    }
    // The hash value itself is not used: this step asks whether the content can be read at all. A
    // failure ends the replay even with --force, which excuses a mismatch only.
    if (auto hash = mw::ContentHash(disk, game.contentDir); !hash) {
        std::fprintf(stderr, "meanwhile: %s\n", hash.error().ToString().c_str());
        return 1;
    }
    // A set Status means an objection. With --force it shrinks to a warning, printed on stderr so
    // that it does not mix with the trace on stdout.
    if (mw::Status other = mw::CheckReplayContent(*recording, replayPath, game.contentDir)) {
        if (!force) {
            std::fprintf(stderr, "meanwhile: %s; not replayed (--force replays it anyway)\n", other->ToString().c_str());
            return 1;
        }
        std::fprintf(stderr, "meanwhile: warning: %s\n", other->ToString().c_str());
    }
    // A recording without an end line is still replayed, up to the last frame known from it.
    if (!recording->ended)
        std::fprintf(stderr, "meanwhile: %s: the session was cut short (no end line%s): replaying its %llu frames\n",
                     replayPath.c_str(), recording->cutOff ? ", and its last line is cut off and left out" : "",
                     static_cast<unsigned long long>(recording->endFrame));
    NoEvents none;
    auto file = OpenEvents(eventsPath);
    if (!file) return Fails(file.error());
    // Has to be set before StartReplay, which is handed these options.
    game.traceStore = true;
    // The cast gives both arms of the conditional one type, EventLog&; the two classes do not
    // convert to each other. The tracer is declared after the logs it may write to and before the
    // host, so on an early return the host is destroyed first and the logs last.
    mw::RunTracer tracer(stdout, *file ? static_cast<mw::EventLog&>(**file) : none);
    auto host = mw::StartReplay(*recording, game);
    if (!host) return Fails(host.error());
    const int status = mw::RunReplay(**host, *recording);
    return Finish(*host, file->get(), status);
}

// Reads all the options first and checks combinations afterwards, since they may come in any
// order. A replay and an ordinary run share these checks and part ways only once the files are
// known not to clash.
int Run(int argc, char** argv) {
    mw::GameOptions game;
    mw::HeadlessRunOptions run;
    std::string scriptPath, eventsPath, replayPath;
    bool force = false;
    // Keeps the options in the order given, so the message can name the first one that offends.
    std::vector<std::string> notWithReplay;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the loop's own `i` on, so the value is not read again as an option. The next
        // argument is taken whatever it looks like: in "--store --seed" the store path is
        // "--seed".
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        const char* v = nullptr;
        // Fetching the value in one place lets the branches below use `v` without a null test.
        // --force and unknown options leave it null, which is why the screen branch asks for `v`
        // first.
        if (a == "--content" || a == "--store" || a == "--events" || a == "--script" || a == "--seed" ||
            a == "--seconds" || a == "--record" || a == "--replay" || a == "--screen" || a == "--safe-top" ||
            a == "--safe-bottom" || a == "--set" || a == "--lang") {
            v = value(a.c_str());
            if (!v) return Usage(a + " needs a value");
        }
        if (a == "--store" || a == "--script" || a == "--seed" || a == "--seconds" || a == "--screen" ||
            a == "--safe-top" || a == "--safe-bottom" || a == "--set" || a == "--lang")
            notWithReplay.push_back(a);
        std::string problem;
        // ParseScreenOption returning true means the option was one of its own; whether the value
        // was good is told by `problem`.
        if (a == "--force") force = true;
        else if (v && mw::ParseScreenOption(a, v, game, problem)) {
            if (!problem.empty()) return Usage(problem);
        }
        else if (a == "--set") {
            // --set adds to a list, so repeats all count. For the other options the last one wins:
            // "--seed 1 --seed 2" runs with 2.
            auto set = mw::ParseSetOption(v);
            if (!set) return Usage(set.error().message);
            game.setValues.push_back(std::move(*set));
        } else if (a == "--record") game.recordPath = v;
        else if (a == "--replay") replayPath = v;
        else if (a == "--content") game.contentDir = v;
        else if (a == "--lang") game.language = v;
        else if (a == "--store") game.storePath = v;
        else if (a == "--events") eventsPath = v;
        else if (a == "--script") scriptPath = v;
        else if (a == "--seed") {
            if (!ParseSeed(v, game.seed)) return Usage("--seed takes a whole number, not '" + std::string(v) + "'");
        } else if (a == "--seconds") {
            // Goes through a local, so run.seconds keeps its default unless a valid number was
            // given.
            float s = 0;
            if (!ParseSeconds(v, s)) return Usage("--seconds takes a number of seconds (0 to 86400), not '" + std::string(v) + "'");
            run.seconds = s;
        } else {
            return Usage("unknown option '" + a + "'");
        }
    }
    if (!replayPath.empty() && !notWithReplay.empty())
        return Usage(notWithReplay[0] + " does not go with --replay: the recording gives the seed, the input "
                     "and the saved values");
    if (replayPath.empty() && force) return Usage("--force goes with --replay");
    // Checked after the loop because the languages are looked up in the content folder, and
    // --content may come after --lang.
    if (!game.language.empty())
        if (mw::Status s = mw::Strings::CheckChoice(mw::DiskFiles(), game.contentDir, game.language))
            return Usage("--lang: " + s->message);
    // A line's length sets its timing, and a recording replays in the saved language.
    if (!game.language.empty() && !game.recordPath.empty())
        return Usage("--lang does not go with --record: a recording replays in the language saved in the game");
    // Before anything is read or written: no output may overwrite what the run reads.
    mw::RunFiles files;
    mw::AddStoreInputs(files, "--store", game.storePath);
    files.inputs.push_back({"--script", scriptPath});
    files.inputs.push_back({"--replay", replayPath});
    // getenv returns null for an unset variable, so the entry is added only when there is a file
    // name.
    if (const char* config = std::getenv("MEANWHILE_SERVICES_CONFIG")) files.inputs.push_back({"MEANWHILE_SERVICES_CONFIG", config});
    files.contentFolders.push_back(game.contentDir);
    files.outputs.push_back({"--record", game.recordPath});
    files.outputs.push_back({"--events", eventsPath});
    // A clash between files is a mistake in the arguments and gives 2; trouble with an output
    // folder gives 1.
    if (mw::Status clash = CheckOutputs(files)) return Usage(clash->ToString());
    if (mw::Status folder = CheckOutputFolders(files)) return Fails(*folder);
    // The replay leaves before `run` is used: its steps and length come from options that were
    // refused above.
    if (!replayPath.empty()) return Replay(game, replayPath, eventsPath, force);
    if (!scriptPath.empty()) {
        // The read is capped at kScriptBytes, so a wrong path to a huge file gives an error
        // instead of filling memory.
        auto text = mw::ReadFileBounded(scriptPath, mw::limits::kScriptBytes, "a run script");
        if (!text) return Fails(text.error());
        auto steps = mw::ParseRunScript(*text, scriptPath);
        if (!steps) return Fails(steps.error());
        run.steps = std::move(*steps);
    }
    // A tool run leaves the player's own save and events alone: it plays in
    // memory and writes events only where --store and --events say.
    if (game.storePath.empty()) game.memoryStore = true;
    NoEvents none;
    auto events = OpenEvents(eventsPath);
    // Opened before the game starts, so a bad path costs no run.
    if (!events) return Fails(events.error());
    game.traceStore = true;
    // Same order of locals as in Replay: logs, tracer, host, destroyed in reverse.
    mw::RunTracer tracer(stdout, *events ? static_cast<mw::EventLog&>(**events) : none);
    auto host = mw::GameHost::Start(game);
    if (!host) return Fails(host.error());
    const int status = mw::RunHeadless(**host, run);
    return Finish(*host, events->get(), status);
}

// Each command gets the whole argv and finds its own options from index 2 on. The value returned
// becomes the exit status unless main finds the output cut short.
int Dispatch(int argc, char** argv) {
    if (argc < 2) return Usage("no command given");
    std::string command = argv[1];
    if (command == "run") return Run(argc, argv);
    if (command == "lint") return mw::tools::LintCommand(argc, argv);
    if (command == "compile") return mw::tools::CompileCommand(argc, argv);
    if (command == "stats") return mw::tools::StatsCommand(argc, argv);
    if (command == "sounds") return mw::tools::SoundsCommand(argc, argv);
    if (command == "strings") return mw::tools::StringsCommand(argc, argv);
    if (command == "schema") return mw::tools::SchemaCommand(argc, argv);
    if (command == "explore") return mw::tools::ExploreCommand(argc, argv);
    if (command == "report") return mw::tools::ReportCommand(argc, argv);
#ifdef MW_HAVE_DESKTOP
    if (command == "play") return mw::desktop::PlayCommand(argc, argv);
    if (command == "snapshot") return mw::desktop::SnapshotCommand(argc, argv);
    if (command == "look") return mw::desktop::LookCommand(argc, argv);
#endif
    // Help that was asked for goes to stdout with status 0; usage printed for a mistake goes to
    // stderr with 2.
    if (command == "--help" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return Usage("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit (ulimit -f) then fails the write with EFBIG, which is
    // reported, instead of killing the game mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    // Kept in a variable rather than returned at once, because the output still has to be flushed
    // and checked.
    int status = Dispatch(argc, argv);
    // The trace is the run's output: one cut short is a failure.
    errno = 0;
    // Both tests are needed: fflush reports a failure on the last buffered part, while ferror
    // remembers one from an earlier write. In the second case errno may still be 0, and the
    // message then gives no reason.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "meanwhile: cannot write the output on stdout%s%s; it is cut short\n", errno ? ": " : "",
                     errno ? std::strerror(errno) : "");
        // An earlier failure keeps its own status.
        if (status == 0) status = 1;
    }
    return status;
}
