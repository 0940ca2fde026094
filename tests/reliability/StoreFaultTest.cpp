// The saved progress when the disk refuses it: a full disk (a child process
// whose file size limit is 0, so every write that grows a file fails) and a
// read-only store folder. Each gives clear error lines naming the file, the
// game plays on from memory, and the file keeps what it held.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>  // mkdtemp
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/RunScript.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/log/Log.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "mw-store-fault-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        for (const auto& e : fs::recursive_directory_iterator(path_, ec)) fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Level 1 to its decision, the first option, the result window, the hub and
// into level 2: money is paid, the alliance and the hub phase are saved and
// the level advances.
const char* kWinLevelOne = R"(
wait 0.5
tap 540 960
wait 1.0
tap 540 960
wait 0.3
tap 540 960
wait 1.0
tap 540 960
wait 0.3
tap 540 960
wait 1.0
tap 540 960
wait 1.0
tap-object Option0
wait 1.2
tap 540 960
wait 3
tap-object Next
wait 9
tap 540 960
wait 1.5
tap 540 960
wait 6
)";

struct Played {
    int status = -1;
    std::vector<std::string> errors, warnings;
    std::string state;  // the values the game read at the end, from its own store
};

// Plays `script` in a child process after `prepare` ran there, and reports
// the child's log lines and final state.
Played PlayInChild(const std::function<void()>& prepare, const GameOptions& options, const std::string& script,
                   float seconds) {
    Played out;
    int fds[2];
    if (pipe(fds) != 0) return out;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int fd = fds[1];
        auto send = [fd](const std::string& line) {
            std::string text = line + "\n";
            if (write(fd, text.data(), text.size()) < 0) _exit(4);
        };
        prepare();
        Log::SetSink([&send](const LogLine& l) {
            if (l.level != LogLevel::Info) send(std::string(l.level == LogLevel::Error ? "error: " : "warning: ") + l.text);
        });
        {
            auto host = GameHost::Start(options);
            if (!host) {
                send("error: " + host.error().ToString());
                _exit(3);
            }
            auto steps = ParseRunScript(script, "script");
            HeadlessRunOptions run;
            run.steps = *steps;
            run.seconds = seconds;
            int rc = RunHeadless(**host, run);
            PreferenceStore& s = (*host)->store();
            send("state: CurrentLevel=" + std::to_string(s.GetInt("CurrentLevel", -1)) +
                 " RegularCurrency=" + std::to_string(s.GetInt("RegularCurrency", -1)) +
                 " ALLIANCE=" + std::to_string(s.GetInt("ALLIANCE", -1)) + " PDPhase=" +
                 std::to_string(s.GetInt("PDPhase", -1)) + " run=" + std::to_string(rc));
        }
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(fds[0]);
    waitpid(pid, &out.status, 0);
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl - at);
        at = nl == std::string::npos ? text.size() : nl + 1;
        if (line.rfind("error: ", 0) == 0) out.errors.push_back(line.substr(7));
        else if (line.rfind("warning: ", 0) == 0) out.warnings.push_back(line.substr(9));
        else if (line.rfind("state: ", 0) == 0) out.state = line.substr(7);
    }
    return out;
}

GameOptions Options(const std::string& store, const std::string& events) {
    GameOptions o;
    // The small two-level story the scripted steps below were timed for.
    o.contentDir = std::string(MW_SOURCE_DIR) + "/tests/fixtures/small-story";
    o.servicesConfig = std::string(MW_SOURCE_DIR) + "/config/services.json";
    o.storePath = store;
    o.eventsPath = events;
    return o;
}

void SaveProgress(const std::string& path, int level, int money) {
    auto store = SqliteStore::Open(path);
    ASSERT_TRUE(store.ok()) << store.error().ToString();
    (*store)->SetInt("CurrentLevel", level);
    (*store)->SetInt("RegularCurrency", money);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

void DiskIsFull() {
    signal(SIGXFSZ, SIG_IGN);  // a refused write fails with EFBIG instead of killing
    rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
}

TEST(StoreFaultTest, FullDiskKeepsPlayingFromMemoryAndKeepsTheFile) {
    TempDir dir;
    const std::string path = dir.path() + "/progress.sqlite";
    SaveProgress(path, 0, 100);
    const std::string bytes = ReadBytes(path);

    Played p = PlayInChild(DiskIsFull, Options(path, dir.path() + "/events.jsonl"), kWinLevelOne, 26);
    ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.status << "\n" << Joined(p.errors);
    // Played on: paid, allied, through the hub to the next level, all in memory.
    EXPECT_EQ(p.state, "CurrentLevel=1 RegularCurrency=150 ALLIANCE=1 PDPhase=1 run=0");
    // (A real full disk says "database or disk is full"; the size limit
    // gives "disk I/O error".)
    ASSERT_FALSE(p.errors.empty());
    const std::string first = p.errors.front(), tail = "; keeping it in memory and retrying with the next change";
    EXPECT_EQ(first.find(path + ": could not save preference 'RegularCurrency': "), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - std::min(first.size(), tail.size())), tail) << first;
    for (const std::string& e : p.errors) EXPECT_EQ(e.find(path), 0u) << e;
    EXPECT_EQ(p.errors.back().find(path + ": "), 0u);
    EXPECT_NE(p.errors.back().find("could not be saved and are lost"), std::string::npos) << p.errors.back();
    EXPECT_LE(p.errors.size(), 6u) << Joined(p.errors);  // one a key, not one a write

    // The file still holds what was saved before the disk filled up.
    EXPECT_EQ(ReadBytes(path), bytes);
    LogCapture log;
    auto store = SqliteStore::Open(path);
    ASSERT_TRUE(store.ok()) << store.error().ToString();
    EXPECT_EQ((*store)->GetInt("CurrentLevel", -1), 0);
    EXPECT_EQ((*store)->GetInt("RegularCurrency", -1), 100);
    EXPECT_TRUE(log.lines().empty());
}

TEST(StoreFaultTest, FullDiskBeforeTheFirstSavePlaysFromMemory) {
    TempDir dir;
    const std::string path = dir.path() + "/progress.sqlite";
    Played p = PlayInChild(DiskIsFull, Options(path, dir.path() + "/events.jsonl"), kWinLevelOne, 26);
    ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.status << "\n" << Joined(p.errors);
    EXPECT_EQ(p.state, "CurrentLevel=1 RegularCurrency=50 ALLIANCE=1 PDPhase=1 run=0");
    ASSERT_EQ(p.errors.size(), 1u) << Joined(p.errors);
    EXPECT_EQ(p.errors[0].find("preference store " + path + ": "), 0u) << p.errors[0];
    EXPECT_NE(p.errors[0].find("using an in-memory store: progress will NOT be saved this session"), std::string::npos)
        << p.errors[0];
}

TEST(StoreFaultTest, ReadOnlyStorePlaysFromMemoryWithTheSavedProgress) {
    struct Case {
        const char* name;
        bool folderReadOnly;  // else the file itself
        const char* reason;   // SQLite's words
    };
    for (const Case& c : {Case{"read-only folder", true, "attempt to write a readonly database"},
                          Case{"read-only file", false, "the file is read-only"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.path() + "/saves", path = folder + "/progress.sqlite";
        fs::create_directory(folder);
        SaveProgress(path, 1, 100);
        const std::string bytes = ReadBytes(path);
        const std::string events = dir.path() + "/events";
        fs::create_directory(events);
        // Root writes anywhere: the child gives up root, as a player would not have it.
        const bool root = geteuid() == 0;
        if (root) {
            for (const std::string& p : {folder, path, events})
                if (chown(p.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot hand the folder to nobody";
            fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_exec);
        }
        fs::permissions(c.folderReadOnly ? folder : path, fs::perms::owner_read | fs::perms::owner_exec);
        auto prepare = [root] {
            if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(5);
        };
        Played p = PlayInChild(prepare, Options(path, events + "/events.jsonl"), "wait 3\n", 3);
        ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.status << "\n" << Joined(p.errors);
        ASSERT_EQ(p.errors.size(), 1u) << Joined(p.errors);
        EXPECT_EQ(p.errors[0], "preference store " + path + ": " + c.reason +
                                   "; using an in-memory store with the saved progress (2 values): changes will NOT "
                                   "be saved this session (nothing was moved or deleted)");
        // The player's progress is there for the session; the file is untouched.
        EXPECT_EQ(p.state, "CurrentLevel=1 RegularCurrency=100 ALLIANCE=-1 PDPhase=-1 run=0");
        fs::permissions(folder, fs::perms::owner_all);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadBytes(path), bytes);
    }
}

}  // namespace
}  // namespace mw
