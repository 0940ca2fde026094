/*
 * Turns the arguments of `play` and `snapshot` into options for the window and the picture maker,
 * and errors into exit statuses. Both commands read their options into a map that holds just the
 * ones given, then check values and file clashes before anything is started or written. `play`
 * brings up video, then sound, then the game, and takes them down in reverse. `snapshot` fills one
 * request, always on an in-memory store, and writes the PNG as its last step.
 */
#include "frontends/desktop/Commands.h"


#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "frontends/desktop/SdlAudio.h"
#include "frontends/desktop/Snapshot.h"
#include "frontends/desktop/Window.h"
#include "frontends/host/LivePreview.h"
#include "frontends/host/OutputFile.h"
#include "frontends/host/SessionRecorder.h"
#include "frontends/host/SetOption.h"
#include "frontends/tools/explore/SavedValues.h"  // snapshot --store: the saved values, read only
#include "platform/content/BoundedRead.h"
#include "platform/engine/Limits.h"
#include "platform/i18n/Strings.h"

namespace mw::desktop {

// A const at namespace scope is normally private to its file; the extern declarations in the
// included header are what make these two visible elsewhere.
const char* const kPlayUsage = "usage: meanwhile play [--content DIR] [--store FILE] [--record FILE] [--lang CODE] [--watch] [--mute]\n";
const char* const kSnapshotUsage =
    "usage: meanwhile snapshot [--content DIR] [--store FILE] [--script FILE] --at MOMENT --out FILE.png [--scale K]\n"
    "                          [--screen WxH] [--safe-top N] [--safe-bottom N] [--set KEY=VALUE]... [--lang CODE]\n"
    "MOMENT: SECONDS of game time, line:TEXT, line:N@BEAT, decision, decision:N or beat:BEAT,\n"
    "        each maybe followed by +SECONDS\n";

namespace {

// Takes the usage text as an argument because two commands share it. Gives 2, for bad arguments.
int Usage(const char* usage, const std::string& problem) {
    std::fprintf(stderr, "meanwhile: %s\n%s", problem.c_str(), usage);
    return 2;
}

// Both bounds are allowed values. `out` changes only on success, so a default already in it
// survives a refused number; the message is left to the caller, who knows the option's name.
bool ParseNumber(const std::string& s, double lo, double hi, float& out) {
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || errno || *end || !std::isfinite(v) || v < lo || v > hi) return false;
    out = static_cast<float>(v);
    return true;
}

// Every option takes one value. False (with the usage printed) on anything
// else; `help` when asked for the usage.
bool ParseOptions(int argc, char** argv, const char* usage, std::initializer_list<const char*> known,
                  std::map<std::string, std::string>& out, int& status) {
    // `status` is set only when the result is false, and the caller then returns it as it is.
    // Arguments are read left to right, so the first problem is the one reported.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Seen only where an option name is expected: in "--out --help" the second word is the
        // value of --out.
        if (a == "--help") {
            std::fputs(usage, stdout);
            status = 0;
            return false;
        }
        bool ok = false;
        for (const char* k : known) ok = ok || a == k;
        if (!ok) {
            status = Usage(usage, "unknown option '" + a + "'");
            return false;
        }
        if (i + 1 >= argc) {
            status = Usage(usage, a + " needs a value");
            return false;
        }
        // Values are joined with a line break, which SnapshotCommand splits again: a=1 and then
        // b=2 are kept as "a=1\nb=2". The first --set takes the ordinary path at the end of the
        // loop.
        if (a == "--set" && out.count(a)) {  // the one option that repeats: one line each
            out[a] += '\n' + std::string(argv[++i]);
            continue;
        }
        if (out.count(a)) {
            status = Usage(usage, a + " is given twice");
            return false;
        }
        out[a] = argv[++i];
    }
    return true;
}

bool EndsWithPng(const std::string& path) {
    // Five characters are the least that leave a name before the ending: "a.PNG" passes, ".png"
    // alone does not. It also keeps the substr below in range.
    if (path.size() < 5) return false;
    std::string tail = path.substr(path.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

}  // namespace

int PlayCommand(int argc, char** argv) {
    // --watch and --mute take no value: taken out before the options that do.
    std::vector<char*> args(argv, argv + argc);
    auto takeFlag = [&](const char* name) {
        // The search skips the program and command names; min keeps the start within the list when
        // argc is below 2. One occurrence is removed, so a second --watch stays behind and
        // ParseOptions reports it as unknown.
        const auto flag = std::find_if(args.begin() + std::min(argc, 2), args.end(),
                                       [&](const char* a) { return std::string(a) == name; });
        if (flag == args.end()) return false;
        args.erase(flag);
        return true;
    };
    const bool watch = takeFlag("--watch");
    const bool mute = takeFlag("--mute");
    std::map<std::string, std::string> o;
    int status = 0;
    // The count comes from the shortened list, not from argc.
    if (!ParseOptions(static_cast<int>(args.size()), args.data(), kPlayUsage,
                      {"--content", "--store", "--record", "--lang"}, o, status))
        return status;
    GameOptions game;
    if (o.count("--content")) game.contentDir = o["--content"];
    if (o.count("--lang")) {
        // Comes after --content is applied, since the choice is checked against that folder.
        if (Status s = Strings::CheckChoice(DiskFiles(), game.contentDir, o["--lang"])) return Usage(kPlayUsage, "--lang: " + s->message);
        // A line's length sets its timing, and a recording replays in the saved language.
        if (o.count("--record"))
            return Usage(kPlayUsage, "--lang does not go with --record: a recording replays in the language saved in the game");
        game.language = o["--lang"];
    }
    if (o.count("--store")) game.storePath = o["--store"];
    if (o.count("--record")) game.recordPath = o["--record"];
    {
        RunFiles files;
        AddStoreInputs(files, "--store", game.storePath);
        files.contentFolders.push_back(game.contentDir);
        files.outputs.push_back({"--record", game.recordPath});
        // Status 2 for files that clash, 1 for an output folder that fails its check.
        if (Status clash = CheckOutputs(files)) return Usage(kPlayUsage, clash->ToString());
        if (Status folder = CheckOutputFolders(files)) {
            std::fprintf(stderr, "meanwhile: %s\n", folder->ToString().c_str());
            return 1;
        }
    }
    // The display first: a session that cannot show anything should not start the game.
    if (Status s = StartVideo()) {
        std::fprintf(stderr, "meanwhile: %s\n", s->ToString().c_str());
        return 1;
    }
    // Installed before the game starts, so its first music is heard; without
    // a device (or muted) the game plays silently.
    std::unique_ptr<SdlAudio> sound = mute ? nullptr : SdlAudio::Open();
    // Starts as a failure, so a game that does not start can fall through to the cleanup at the
    // end instead of returning past it.
    int result = 1;
    if (watch) {
        // Reloads the content on each change and replays the session with it.
        LivePreviewOptions preview;
        preview.game = game;
        auto live = LivePreview::Start(preview);
        if (!live) {
            std::fprintf(stderr, "meanwhile: %s\n", live.error().ToString().c_str());
        } else {
            WindowOptions window;
            window.painter.contentDir = game.contentDir;
            // The window gets plain pointers. `live` and `sound` stay owned here and outlive the
            // PlayInWindow call.
            window.live = live->get();
            window.sound = sound.get();
            result = PlayInWindow(*(*live)->host(), window);
        }
    } else {
        // The host belongs to this branch, so the game is gone before the sound it plays through
        // is closed below.
        auto host = GameHost::Start(game);
        if (!host) {
            std::fprintf(stderr, "meanwhile: %s\n", host.error().ToString().c_str());
        } else {
            WindowOptions window;
            window.painter.contentDir = game.contentDir;
            window.sound = sound.get();
            result = PlayInWindow(**host, window);
            // The end is written while the host still lives, since both the recorder and the frame
            // number come from it. A failure here does not hide an earlier nonzero result.
            if (SessionRecorder* recorder = (*host)->recorder())
                if (Status s = recorder->End((*host)->engine().clock().frame)) {
                    std::fprintf(stderr, "meanwhile: %s\n", s->ToString().c_str());
                    if (result == 0) result = 1;
                }
        }
    }
    // Reset by hand: left to the end of the function, the sound would be closed after StopVideo.
    sound.reset();
    StopVideo();
    return result;
}

// Checks the cheap things first (options, names, clashes), then reads the store and the script,
// and renders last, so a mistake in the arguments costs no run of the game.
int SnapshotCommand(int argc, char** argv) {
    std::map<std::string, std::string> o;
    int status = 0;
    if (!ParseOptions(argc, argv, kSnapshotUsage, {"--content", "--store", "--set", "--script", "--at", "--out", "--scale", "--screen",
                                                      "--safe-top", "--safe-bottom", "--lang"},
                      o, status))
        return status;
    SnapshotRequest request;
    if (!o.count("--at")) return Usage(kSnapshotUsage, "--at is needed: the moment of the frame, or its game time in seconds");
    // Once the text looks like a named moment, a parse error is final and it is not tried as a
    // number. Anything else has to be a plain number such as 12.5.
    if (NamedMoment::Looks(o["--at"])) {
        auto moment = NamedMoment::Parse(o["--at"]);
        if (!moment) return Usage(kSnapshotUsage, "--at " + moment.error().message);
        request.moment = std::move(*moment);
    } else if (!ParseNumber(o["--at"], 0, 86400, request.at)) {
        return Usage(kSnapshotUsage, "--at takes a moment or a number of seconds (0 to 86400), not '" + o["--at"] + "'");
    }
    if (!o.count("--out")) return Usage(kSnapshotUsage, "--out is needed: the PNG file to write");
    const std::string out = o["--out"];
    if (!EndsWithPng(out)) return Usage(kSnapshotUsage, "--out names a .png file, not '" + out + "'");
    {
        RunFiles files;
        if (o.count("--store")) AddStoreInputs(files, "--store", o["--store"]);
        if (o.count("--script")) files.inputs.push_back({"--script", o["--script"]});
        // --content is not yet in the request at this point, so the folder is taken from the
        // option, or from the request's default without one.
        files.contentFolders.push_back(o.count("--content") ? o["--content"] : request.game.contentDir);
        files.outputs.push_back({"--out", out});
        if (Status clash = CheckOutputs(files)) return Usage(kSnapshotUsage, clash->ToString());
        if (Status folder = CheckOutputFolders(files)) {
            std::fprintf(stderr, "meanwhile: %s\n", folder->ToString().c_str());
            return 1;
        }
    }
    // Without --scale the parse is skipped and the request's default stands.
    if (o.count("--scale") && !ParseNumber(o["--scale"], 0.05, 4, request.scale))
        return Usage(kSnapshotUsage, "--scale takes a number from 0.05 to 4, not '" + o["--scale"] + "'");

    for (const char* flag : {"--screen", "--safe-top", "--safe-bottom"}) {
        std::string problem;
        // A true return with an empty `problem` means the value was accepted and stored in
        // request.game.
        if (o.count(flag) && ParseScreenOption(flag, o[flag], request.game, problem) && !problem.empty())
            return Usage(kSnapshotUsage, problem);
    }
    if (o.count("--content")) request.game.contentDir = o["--content"];
    // Has to follow the line above: the language is checked against the content folder the picture
    // will use.
    if (o.count("--lang")) {
        if (Status s = Strings::CheckChoice(DiskFiles(), request.game.contentDir, o["--lang"]))
            return Usage(kSnapshotUsage, "--lang: " + s->message);
        request.game.language = o["--lang"];
    }
    // A picture never changes saved progress: a named store is only read,
    // into memory; without one, a fresh game.
    request.game.memoryStore = true;
    if (o.count("--store")) {
        auto values = explore::ReadSavedValues(o["--store"]);
        if (!values) {
            std::fprintf(stderr, "meanwhile: %s\n", values.error().ToString().c_str());
            return 1;
        }
        request.game.memoryValues.assign(values->begin(), values->end());
    }
    if (o.count("--set")) {
        std::string rest = o["--set"];
        // For "a=1\nb=2" the first pass takes characters 0 to 2 and moves to 4; the second finds
        // no break, min turns npos into the length 7, and start becomes 8, which ends the loop.
        // The <= gives an empty piece a pass as well, so an empty --set reaches ParseSetOption
        // instead of being skipped.
        for (size_t start = 0; start <= rest.size();) {
            const size_t end = std::min(rest.find('\n', start), rest.size());
            auto set = ParseSetOption(rest.substr(start, end - start));
            if (!set) return Usage(kSnapshotUsage, set.error().message);
            request.game.setValues.push_back(std::move(*set));
            start = end + 1;
        }
    }
    if (o.count("--script")) {
        // Capped at kScriptBytes, as for `run`.
        auto text = ReadFileBounded(o["--script"], limits::kScriptBytes, "a run script");
        if (!text) {
            std::fprintf(stderr, "meanwhile: %s\n", text.error().ToString().c_str());
            return 1;
        }
        auto steps = ParseRunScript(*text, o["--script"]);
        if (!steps) {
            std::fprintf(stderr, "meanwhile: %s\n", steps.error().ToString().c_str());
            return 1;
        }
        request.steps = std::move(*steps);
        request.scriptFile = o["--script"];
    }
    auto picture = TakeSnapshot(request);
    if (!picture) {
        std::fprintf(stderr, "meanwhile: %s\n", picture.error().ToString().c_str());
        return 1;
    }
    // The first write of the whole command. The picture stays owned by `picture`; SavePng is lent
    // the pointer.
    if (Status s = SavePng(picture->get(), out)) {
        std::fprintf(stderr, "meanwhile: %s\n", s->ToString().c_str());
        return 1;
    }
    return 0;
}

}  // namespace mw::desktop
