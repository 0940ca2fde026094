// What the tools read and write: an output never lands on an input of the
// same run and appears whole or not at all; a read from outside is bounded in
// size and in the play time it asks for; a bad step, a missing folder or a
// file size limit is an error naming the file, never an abort or a signal.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frontends/host/OutputFile.h"
#include "frontends/host/Recording.h"
#include "frontends/host/RunScript.h"
#include "tests/support/RunMeanwhile.h"

namespace mw {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;
using test::ToolTempDir;

// The folder must already exist, since a stream that cannot open drops the text without an error.
// Binary mode keeps the bytes exact, which matters where a test compares whole files or sets their
// size.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Swaps the run's temporary folder for "<dir>" in messages, and "<dir>" back for the folder in
// trace lines, so the tables can hold fixed text.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again and the loop ends. An empty `from` would match at any position; the check
    // returns `s` unchanged instead.
    for (size_t at = s.find(from); !from.empty() && at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// A content folder that starts and plays, with its services settings beside it.
std::string MinimalContent(const std::string& dir) {
    // Write makes no folders, so both have to be there before the files are written.
    fs::create_directories(dir + "/content/levels");
    fs::create_directories(dir + "/config");
    Write(dir + "/content/scene.json", R"({"scene": "main", "objects": [
        {"name": "Camera", "components": [{"type": "Camera", "isMain": true}]},
        {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level"]}]}]})");
    Write(dir + "/content/levels/level.json",
          R"({"template": "level", "root": {"name": "Level", "components": [{"type": "Level"}]}})");
    Write(dir + "/config/services.json",
          R"({"attribution": {"appToken": "abcdefgh1234"}, "privacyLinks": ["a", "b", "c"]})");
    return dir + "/content";
}

// The tables fill this in by position, as in Child{{"report", path}}, so `args` has to stay the
// first field. A field added behind the others with a default leaves those rows valid.
struct Child {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    // In bytes, and for any regular file the child writes, its redirected stdout and stderr
    // included.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    std::string out = "/dev/null";  // where stdout goes
};

// Runs the built `meanwhile` as `c` says: "exit N: <first line of stderr>"
// or "signal N: ...".
std::string RunChild(const Child& c, std::string* err = nullptr) {
    const std::string binary = test::MeanwhileBinary();
    if (!fs::exists(binary)) return "no binary at " + binary;
    // Stderr goes to a separate temporary folder, so it never mixes with the files of the folder
    // under test.
    ToolTempDir dir;
    const std::string errPath = dir.path() + "/stderr";
    // Text still buffered here would be copied into the child by fork and written a second time
    // when freopen closes the old stdout there.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the test process and later children keep their own environment.
        for (const auto& [k, v] : c.env) setenv(k.c_str(), v.c_str(), 1);
        // Soft and hard limit are both set, and they survive the exec. Writing past the limit
        // raises SIGXFSZ, which ends a process that neither handles nor ignores it; the result
        // would then read "signal N" and not the "exit 1" that the limit cases expect.
        rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit leaves without running the exit handlers and buffer flushes inherited from the
        // test process. A failed redirect and a failed exec both end in 127.
        if (!freopen(c.out.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(127);
        // execv wants the program's own name first and a null pointer last. It takes non-const
        // pointers but leaves the strings unchanged, hence the casts; the strings live in `binary`
        // and `c.args`, which outlast the call.
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    // The stderr file is complete once the child has ended, so it is read after this wait.
    waitpid(pid, &status, 0);
    const std::string text = ReadWhole(errPath);
    if (err) *err = text;
    // Without a line break find gives npos and the whole text is taken. Empty stderr therefore
    // yields "exit 0: " with the trailing space, which is what the tests of a quiet, successful
    // run compare with.
    const std::string first = text.substr(0, text.find('\n'));
    // The signal has to be asked for first: WEXITSTATUS means something only for a child that
    // exited by itself.
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status)) + ": " + first;
    return "exit " + std::to_string(WEXITSTATUS(status)) + ": " + first;
}

// Asks the built binary and not a compile flag, so the snapshot cases are skipped whenever its
// help does not mention the command.
bool HasSnapshot() {
    test::ToolRun help = test::RunMeanwhile({"help"});
    return help.out.find("snapshot") != std::string::npos;
}

const std::string kHeader =
    "meanwhile-recording 1 seed=1 frame-time=0.0166666675 screen=1080x1920 content=0000000000000000 store=fresh\n";

// Parses from memory; "s.mwrec" is just the name the error carries. An empty result means the
// recording was accepted.
std::string RecordingError(const std::string& text) {
    auto r = ParseRecording(text, "s.mwrec");
    return r ? "" : r.error().ToString();
}

// The same for scripts, with "run.txt" as the name in the error.
std::string ScriptError(const std::string& text) {
    auto s = ParseRunScript(text, "run.txt");
    return s ? "" : s.error().ToString();
}

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line;
    return out;
}

// One row of the table: `run` returns the reader's error, which must equal `expected` to the
// letter. An empty `expected` marks input that has to be accepted.
struct ReadCase {
    // Becomes part of the test's name, so it must be unique in its table and made of letters and
    // digits.
    const char* name;
    std::function<std::string()> run;
    std::string expected;
};

// The readers of scripts and recordings: what they refuse, and where.
const std::vector<ReadCase>& ReadCases() {
    // Built on the first call and then shared, so an index means the same row to the range, the
    // test names and the test body. The day's limit is inclusive: 43200 seconds plus 2592000
    // frames at 60 a second make exactly 86400 and pass. In the slow-frames row 4000000 frames
    // take about 66667 seconds and the next 1000000 at 0.05 take 50000, which is too long; at the
    // header's frame time all 5000000 would take about 83333 and fit.
    static const std::vector<ReadCase> cases = {
        {"ScriptUnknownKey", [] { return ScriptError("wait 1\nkey NoSuchKey\n"); },
         "run.txt: line 2: 'NoSuchKey' is not a key name (a to z, 0 to 9, space, escape, return, backspace, tab, "
         "delete, up, down, left, right, f1 to f12, shift)"},
        {"ScriptKnownKeys", [] { return ScriptError("key k\nkey return\nkey f12\n"); }, ""},
        {"ScriptWaitsForDays", [] { return ScriptError("wait 86400\nwait 86400\nwait 86400\n"); },
         "run.txt: line 2: the script plays for longer than the limit of 86400 seconds"},
        {"ScriptFramesAndTapsPastADay", [] { return ScriptError("frames 5184000\ntap 1 1\nwait 2\n"); },
         "run.txt: line 3: the script plays for longer than the limit of 86400 seconds"},
        {"ScriptOfADayExactly", [] { return ScriptError("wait 43200\nframes 2592000\n"); }, ""},
        {"RecordingEndsAfterTheFrameLimit", [] { return RecordingError(kHeader + "end 100000000\n"); },
         "s.mwrec: line 2: the end frame 100000000 is beyond the limit of 20736000 frames"},
        {"RecordingFrameAfterTheFrameLimit", [] { return RecordingError(kHeader + "20736001 clear\n"); },
         "s.mwrec: line 2: '20736001' is neither a frame number (1 to 20736000), 'value' nor 'end'"},
        {"RecordingPlaysLongerThanADay", [] { return RecordingError(kHeader + "10 clear\nend 6000000\n"); },
         "s.mwrec: line 3: the recording plays for longer than the limit of 86400 seconds"},
        // Each frame counts at the frame time it was played with.
        {"RecordingSlowFramesLaterOn",
         [] { return RecordingError(kHeader + "4000000 frame-time 0.05\n4000000 clear\n5000000 clear\n"); },
         "s.mwrec: line 4: the recording plays for longer than the limit of 86400 seconds"},
        {"RecordingCutShortPastADay", [] { return RecordingError(kHeader + "6000000 clear\n"); },
         "s.mwrec: line 2: the recording plays for longer than the limit of 86400 seconds"},
        {"RecordingOfADayAtSixtyFrames", [] { return RecordingError(kHeader + "end 5184000\n"); }, ""},
        {"RecordingFastFramesForADay",
         [] { return RecordingError(kHeader + "1 frame-time 0.00416666688\nend 20736000\n"); }, ""},
        {"RecordingValueTooLong",
         [] { return RecordingError(kHeader + "value \"Name\" string \"" + std::string(70000, 'x') + "\"\n"); },
         "s.mwrec: line 2: a saved value longer than the limit of 65536 bytes"},
        // The reader is linear: a hundred thousand values, the last one given twice.
        {"RecordingManyValues",
         [] {
             std::string text = kHeader;
             for (int i = 0; i < 100000; ++i) text += "value \"Key" + std::to_string(i) + "\" int " + std::to_string(i) + "\n";
             text += "value \"Key7\" int 1\n";
             return RecordingError(text);
         },
         "s.mwrec: line 100002: the value of \"Key7\" is given twice"},
    };
    return cases;
}

// The parameter is an index into ReadCases(), so each row runs as a test of its own and a failing
// row does not stop the others.
class ToolReadsTest : public ::testing::TestWithParam<size_t> {};

// The whole message is compared, so a change to a reader's wording has to be made in the table
// too.
TEST_P(ToolReadsTest, GivesItsExactError) {
    const ReadCase& c = ReadCases()[GetParam()];
    EXPECT_EQ(c.run(), c.expected) << c.name;
}

// Range leaves out its end, so the indexes run from 0 to size() - 1.
INSTANTIATE_TEST_SUITE_P(Table, ToolReadsTest, ::testing::Range(size_t(0), ReadCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(ReadCases()[info.param].name); });

// ---------------------------------------------------------------------------

struct CliCase {
    const char* name;
    // Given a fresh folder with a content folder, a save, a script and a
    // recording in it: the command, and what must be unchanged afterwards.
    std::function<Child(const std::string& dir)> child;
    // Exit code and first line of stderr, as RunChild gives them. In this table a refusal to
    // overwrite is exit 2, while a bad input, a missing folder or a failed write is exit 1.
    std::string expected;  // with the folder as <dir>
    // Paths relative to the test's folder. The default holds just for rows that stop before this
    // field: a row that writes {} here to reach the later fields gets an empty list, and no file
    // is compared for it.
    std::vector<std::string> untouched = {"p.sqlite", "run.txt", "r.mwrec", "content/scene.json"};
    bool needsSnapshot = false;
    // May hold <dir>. If it is not empty, the test sends the child's stdout to a file and searches
    // that.
    std::string traceHas;  // a line the trace must hold
};

// Some rows change these arguments by position: args[2] is the content folder and args[4] the
// number of seconds. Keep the order, and add new arguments behind them.
Child RunArgs(const std::string& dir, std::vector<std::string> more) {
    Child c;
    c.args = {"run", "--content", dir + "/content", "--seconds", "0.5"};
    c.args.insert(c.args.end(), more.begin(), more.end());
    return c;
}

const std::vector<CliCase>& CliCases() {
    // The functions run inside the test, after the common files are written, so they may copy,
    // link or add files in the folder.
    static const std::vector<CliCase> cases = {
        {"RecordOverTheStore",
         [](const std::string& d) { return RunArgs(d, {"--store", d + "/p.sqlite", "--record", d + "/p.sqlite"}); },
         "exit 2: meanwhile: <dir>/p.sqlite: --record names the same file as --store, an input of this run; not "
         "overwriting it (name another file)"},
        {"RecordOverTheStoreJournal",
         [](const std::string& d) { return RunArgs(d, {"--store", d + "/p.sqlite", "--record", d + "/p.sqlite-wal"}); },
         "exit 2: meanwhile: <dir>/p.sqlite-wal: --record names the same file as --store, an input of this run; not "
         "overwriting it (name another file)"},
        // The same file by another name.
        {"RecordOverTheScriptThroughALink",
         [](const std::string& d) {
             // The output path differs from the script's both by the link and by the "/./", so
             // comparing the two as text would not find that they are one file.
             fs::create_symlink(d + "/run.txt", d + "/link.txt");
             return RunArgs(d, {"--script", d + "/run.txt", "--record", d + "/./link.txt"});
         },
         "exit 2: meanwhile: <dir>/./link.txt: --record names the same file as --script, an input of this run; not "
         "overwriting it (name another file)"},
        {"EventsOverTheStore",
         [](const std::string& d) { return RunArgs(d, {"--store", d + "/p.sqlite", "--events", d + "/p.sqlite"}); },
         "exit 2: meanwhile: <dir>/p.sqlite: --events names the same file as --store, an input of this run; not "
         "overwriting it (name another file)"},
        {"RecordOverTheReplay",
         [](const std::string& d) {
             // Spelled out because RunArgs would add --seconds to the replay.
             return Child{{"run", "--content", d + "/content", "--replay", d + "/r.mwrec", "--record", d + "/r.mwrec"}};
         },
         "exit 2: meanwhile: <dir>/r.mwrec: --record names the same file as --replay, an input of this run; not "
         "overwriting it (name another file)"},
        {"RecordOverAContentFile",
         [](const std::string& d) { return RunArgs(d, {"--record", d + "/content/scene.json"}); },
         "exit 2: meanwhile: <dir>/content/scene.json: --record names a file of the content folder <dir>/content; not "
         "overwriting it (name another file)"},
        {"RecordAndEventsOneFile",
         [](const std::string& d) { return RunArgs(d, {"--record", d + "/out", "--events", d + "/out"}); },
         "exit 2: meanwhile: <dir>/out: --events names the same file as --record; not overwriting it (name another file)"},
        // Without --store a run plays in memory; still, the player's own save is never written over.
        {"RecordOverThePlayersSave",
         [](const std::string& d) {
             // XDG_DATA_HOME moves the player's data into the test folder, away from the real save
             // of whoever runs the tests.
             Child c = RunArgs(d, {"--record", d + "/home/meanwhile/progress.sqlite"});
             c.env = {{"XDG_DATA_HOME", d + "/home"}};
             // Just the folder is made, not the save, so the name is refused even before a save
             // exists there. Without the folder, its absence would be a second reason to fail.
             fs::create_directories(d + "/home/meanwhile");
             return c;
         },
         "exit 2: meanwhile: <dir>/home/meanwhile/progress.sqlite: --record names the player's own save; not "
         "overwriting it (name another file)"},
        {"SnapshotOverTheStore",
         [](const std::string& d) {
             // The store gets a second copy under a picture's name, and --out reaches that copy
             // through "content/..". The path starts inside the content folder but leads out of
             // it, so the error must name --store and not the content folder.
             fs::copy_file(d + "/p.sqlite", d + "/saved.png");
             return Child{{"snapshot", "--content", d + "/content", "--store", d + "/saved.png", "--at", "0", "--out",
                           d + "/content/../saved.png"}};
         },
         "exit 2: meanwhile: <dir>/content/../saved.png: --out names the same file as --store, an input of this run; "
         "not overwriting it (name another file)",
         {"saved.png"}, true},
        {"SnapshotOverAContentPicture",
         [](const std::string& d) {
             // Written before the test takes its copy of the untouched files, so the comparison
             // afterwards covers it.
             Write(d + "/content/art.png", "picture");
             return Child{{"snapshot", "--content", d + "/content", "--at", "0", "--out", d + "/content/art.png"}};
         },
         "exit 2: meanwhile: <dir>/content/art.png: --out names a file of the content folder <dir>/content; not "
         "overwriting it (name another file)",
         {"content/art.png"}, true},
        {"ExploreReportOverTheStore",
         [](const std::string& d) {
             return Child{{"explore", "--content", d + "/content", "--store", d + "/p.sqlite", "--json", d + "/p.sqlite"}};
         },
         "exit 2: meanwhile explore: <dir>/p.sqlite: --json names the same file as --store, an input of this run; not "
         "overwriting it (name another file)"},
        // Reads from outside are bounded.
        {"ScriptIsADevice", [](const std::string& d) { return RunArgs(d, {"--script", "/dev/zero"}); },
         "exit 1: meanwhile: /dev/zero: not a regular file; expected a run script"},
        {"ScriptTooLarge",
         [](const std::string& d) {
             Write(d + "/big.txt", "");
             // One byte over the limit: 4 << 20 is 4194304, and the file gets 4194305. resize_file
             // needs an existing file, hence the empty one written first.
             fs::resize_file(d + "/big.txt", (4u << 20) + 1);
             return RunArgs(d, {"--script", d + "/big.txt"});
         },
         "exit 1: meanwhile: <dir>/big.txt: larger than the limit of 4194304 bytes for a run script"},
        {"ReplayIsADevice",
         [](const std::string& d) { return Child{{"run", "--content", d + "/content", "--replay", "/dev/zero"}}; },
         "exit 1: meanwhile: /dev/zero: not a regular file; expected a recording"},
        {"ReplayTooLarge",
         [](const std::string& d) {
             Write(d + "/big.mwrec", "");
             // Again one byte too many: 64 << 20 is 67108864.
             fs::resize_file(d + "/big.mwrec", (64u << 20) + 1);
             return Child{{"run", "--content", d + "/content", "--replay", d + "/big.mwrec"}};
         },
         "exit 1: meanwhile: <dir>/big.mwrec: larger than the limit of 67108864 bytes for a recording"},
        {"ReplayPlaysForDays",
         [](const std::string& d) {
             // The same text as in the table of readers, here through the whole program, so the
             // error must carry the file's full path.
             Write(d + "/long.mwrec", kHeader + "end 100000000\n");
             return Child{{"run", "--content", d + "/content", "--replay", d + "/long.mwrec"}};
         },
         "exit 1: meanwhile: <dir>/long.mwrec: line 2: the end frame 100000000 is beyond the limit of 20736000 frames"},
        {"ReportOfADevice", [](const std::string&) { return Child{{"report", "/dev/zero"}}; },
         "exit 1: meanwhile: /dev/zero: not a regular file; expected an events file"},
        {"ReportTooLarge",
         [](const std::string& d) {
             Write(d + "/big.jsonl", "");
             fs::resize_file(d + "/big.jsonl", (64u << 20) + 1);
             return Child{{"report", d + "/big.jsonl"}};
         },
         "exit 1: meanwhile: <dir>/big.jsonl: larger than the limit of 67108864 bytes for an events file"},
        // Broken settings leave the services off and the game playing, as a missing file does.
        {"ServicesSettingsAreADevice",
         [](const std::string& d) {
             // The story's content asks for the settings at once.
             Child c = RunArgs(d, {});
             // Replaces the minimal content folder that RunArgs put in this place.
             c.args[2] = std::string(MW_SOURCE_DIR) + "/content";
             // The run still has to end with exit 0 and a quiet stderr; the error is looked for in
             // the trace.
             c.env = {{"MEANWHILE_SERVICES_CONFIG", "/dev/zero"}};
             return c;
         },
         "exit 0: ",
         {},
         false,
         "\"level\":\"error\",\"text\":\"services config: /dev/zero: not a regular file; expected the services "
         "settings (attribution token and privacy links left empty)\"}"},
        {"ScriptUnknownKey",
         [](const std::string& d) {
             Write(d + "/keys.txt", "key NoSuchKey\n");
             return RunArgs(d, {"--script", d + "/keys.txt"});
         },
         "exit 1: meanwhile: <dir>/keys.txt: line 1: 'NoSuchKey' is not a key name (a to z, 0 to 9, space, escape, "
         "return, backspace, tab, delete, up, down, left, right, f1 to f12, shift)"},
        // Missing folders are not made.
        {"EventsInAMissingFolder",
         [](const std::string& d) { return RunArgs(d, {"--events", d + "/no/such/events.jsonl"}); },
         "exit 1: meanwhile: <dir>/no/such/events.jsonl: --events: the folder <dir>/no/such does not exist"},
        {"RecordInAMissingFolder",
         [](const std::string& d) { return RunArgs(d, {"--record", d + "/no/such/r.mwrec"}); },
         "exit 1: meanwhile: <dir>/no/such/r.mwrec: --record: the folder <dir>/no/such does not exist"},
        {"ExploreReportInAMissingFolder",
         [](const std::string& d) { return Child{{"explore", "--content", d + "/content", "--json", d + "/no/r.json"}}; },
         "exit 1: meanwhile explore: <dir>/no/r.json: --json: the folder <dir>/no does not exist"},
        // A file size limit fails the writes, and the run says so.
        {"RecordPastTheFileSizeLimit",
         [](const std::string& d) {
             // 400 lines of 12 bytes make 4800, more than the limit below, but the test process
             // writes this file and the limit holds for the child alone.
             Write(d + "/taps.txt", Repeat("tap 540 960\n", 400));
             Child c = RunArgs(d, {"--script", d + "/taps.txt", "--record", d + "/out.mwrec"});
             // Twenty seconds in place of 0.5, so that enough taps are played for the recording to
             // outgrow its limit.
             c.args[4] = "20";
             // The trace goes to a file in this row and falls under the same limit, so the line
             // searched for has to be within its first 4096 bytes.
             c.fileSizeLimit = 4096;
             return c;
         },
         "exit 1: meanwhile: <dir>/out.mwrec: cannot write the recording: File too large; what was recorded is in "
         "<dir>/out.mwrec.partial",
         {},
         false,
         "\"text\":\"recording <dir>/out.mwrec: cannot write (File too large); the recording stops here\"}"},
        {"TracePastTheFileSizeLimit",
         [](const std::string& d) {
             Child c = RunArgs(d, {});
             c.fileSizeLimit = 200;  // the trace is written as the run ends
             // A regular file is needed here, as a size limit does not apply to the default
             // /dev/null. The limit covers stderr as well, and the expected message is short
             // enough to fit in 200 bytes.
             c.out = d + "/trace.jsonl";
             return c;
         },
         "exit 1: meanwhile: cannot write the output on stdout; it is cut short"},
    };
    return cases;
}

class ToolFilesTest : public ::testing::TestWithParam<size_t> {};

// Prepares the folder, makes a real save with a first run, lets the row add its own files, copies
// the bytes of the inputs and then runs the command. The order matters: a row's function may use
// the save, and its files must exist before the copy is taken.
TEST_P(ToolFilesTest, GivesItsExactErrorAndTouchesNoInput) {
    const CliCase& c = CliCases()[GetParam()];
    if (c.needsSnapshot && !HasSnapshot()) GTEST_SKIP() << "no snapshot command in this build";
    ToolTempDir tmp;
    // Resolves links in the temporary path. Otherwise a message with the resolved folder would not
    // match `dir`, and "<dir>" would not be put in its place.
    const std::string dir = fs::canonical(tmp.path()).string();
    MinimalContent(dir);
    Write(dir + "/run.txt", "wait 0.1\n");
    Write(dir + "/r.mwrec", kHeader + "end 3\n");
    // A save with progress in it.
    ASSERT_EQ(RunChild({{"run", "--content", dir + "/content", "--store", dir + "/p.sqlite", "--set", "CurrentLevel=3",
                    "--seconds", "0.1"}}),
              "exit 0: ");
    // Called once per test, since it may create links and copies that cannot be made twice.
    Child child = c.child(dir);
    // Takes precedence over any `out` the row has set.
    if (!c.traceHas.empty()) child.out = dir + "/trace.jsonl";
    std::vector<std::pair<std::string, std::string>> before;
    // Read before the command runs and compared byte for byte after it, so an input that is
    // truncated or rewritten with other contents is noticed even if the error text is right.
    for (const std::string& f : c.untouched) before.push_back({f, ReadWhole(dir + "/" + f)});
    std::string err;
    EXPECT_EQ(Replace(RunChild(child, &err), dir, "<dir>"), c.expected) << err;
    for (const auto& [f, bytes] : before) EXPECT_EQ(ReadWhole(dir + "/" + f), bytes) << f << " changed";
    if (!c.traceHas.empty())
        EXPECT_NE(ReadWhole(child.out).find(Replace(c.traceHas, "<dir>", dir)), std::string::npos) << ReadWhole(child.out);
    // Checked for all rows; those about missing folders name paths below "no".
    EXPECT_FALSE(fs::exists(dir + "/no")) << "a missing folder was made";
}

INSTANTIATE_TEST_SUITE_P(Table, ToolFilesTest, ::testing::Range(size_t(0), CliCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(CliCases()[info.param].name); });

// ---------------------------------------------------------------------------

// A recording and an events file appear whole when the run ends, replacing
// (the recording) or adding to (the events) what was there; nothing is left
// under the temporary names.
TEST(ToolOutputsTest, AppearWholeWhenTheRunEnds) {
    ToolTempDir tmp;
    const std::string dir = tmp.path();
    MinimalContent(dir);
    // Not in the format of a recording, so the read after the run shows whether the new one took
    // its place.
    Write(dir + "/r.mwrec", "an old recording\n");
    Write(dir + "/e.jsonl", "{\"kind\":\"old\"}\n");
    std::string err;
    // Just "exit 0:" is compared, so a message on stderr does not fail this test; it is shown if
    // the exit code is wrong.
    ASSERT_EQ(RunChild({{"run", "--content", dir + "/content", "--seconds", "1", "--record", dir + "/r.mwrec", "--events",
                    dir + "/e.jsonl"}},
                  &err)
                  .substr(0, 7),
              "exit 0:")
        << err;
    auto r = ReadRecording(DiskFiles(), dir + "/r.mwrec");
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    EXPECT_TRUE(r->ended);
    // One second at 60 frames a second.
    EXPECT_EQ(r->endFrame, 60u);
    const std::string events = ReadWhole(dir + "/e.jsonl");
    // rfind with position 0 can match at the very start alone, so this asks whether the events
    // file still begins with its old line.
    EXPECT_EQ(events.rfind("{\"kind\":\"old\"}\n", 0), 0u) << events;
    EXPECT_FALSE(fs::exists(PartialPath(dir + "/r.mwrec")));
    EXPECT_FALSE(fs::exists(PartialPath(dir + "/e.jsonl")));
}

// A file that is not a regular one is written in place, never replaced.
TEST(ToolOutputsTest, WriteIntoDevicesInPlace) {
    ToolTempDir tmp;
    MinimalContent(tmp.path());
    EXPECT_EQ(RunChild({{"run", "--content", tmp.path() + "/content", "--seconds", "0.5", "--record", "/dev/null",
                    "--events", "/dev/null"}})
                  .substr(0, 7),
              "exit 0:");
    // Had the run renamed a finished file over /dev/null, which a user with enough rights can do,
    // a regular file would be there now and S_ISCHR would be false.
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(ToolOutputsTest, AFailedWriteLeavesTheOldFile) {
    ToolTempDir tmp;
    const std::string path = tmp.path() + "/report.json";
    Write(path, "old");
    {
        // `out` belongs to the inner block, and its destruction at the closing brace is the event
        // under test. The checks on the old file and the partial name have to stay behind that
        // brace.
        auto out = OutputFile::Open(path, "the report");
        ASSERT_TRUE(out.ok()) << out.error().ToString();
        std::fputs("half a rep", (*out)->file());
        // Gone without Commit, as when the tool fails half-way.
    }
    EXPECT_EQ(ReadWhole(path), "old");
    EXPECT_FALSE(fs::exists(PartialPath(path)));
    // No value means success; the same path then takes the new text, so the abandoned attempt does
    // not stand in the way of a later one.
    EXPECT_EQ(WriteOutputFile(path, "new", "the report"), std::nullopt);
    EXPECT_EQ(ReadWhole(path), "new");
    // A folder as the target is refused by Open itself, before there is anything to write to.
    auto folder = OutputFile::Open(tmp.path(), "the report");
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().ToString(), tmp.path() + ": cannot write the report: it is a folder");
    auto missing = OutputFile::Open(tmp.path() + "/no/r.json", "the report");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().ToString(),
              tmp.path() + "/no/r.json: cannot write the report: the folder " + tmp.path() + "/no does not exist");
    // Open must report the missing folder without creating it.
    EXPECT_FALSE(fs::exists(tmp.path() + "/no"));
}

}  // namespace
}  // namespace mw
