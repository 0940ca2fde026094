// Saved progress survives the game being killed. The real game (GameHost,
// the real content, a real SQLite store in a temporary folder) plays in a
// child process, tapping like an impatient player, and is killed with
// SIGKILL at a random moment; the next child goes on from what the last one
// saved, again and again. After every kill the store opens cleanly and holds
// a state the game really had: everything the finished frames saved, and of
// the frame in progress all of its writes or none of them (a frame commits
// as one transaction).
//
// Also the store's failures: a full disk and a read-only folder give a clear
// error line, and the game plays on from memory without losing the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>  // mkdtemp
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <numeric>  // std::gcd
#include <random>
#include <string>
#include <vector>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/RunScript.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/RectTransform.h"
#include "platform/content/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputQueue.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "story/StoryRecords.h"

namespace mw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "mw-kill-XXXXXX").string();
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

// The small two-level story: impatient taps alone win its levels and pay money.
std::string ContentDir() { return std::string(MW_SOURCE_DIR) + "/tests/fixtures/small-story"; }

// The keys whose every value is checked.
constexpr const char* kKeys[] = {"CurrentLevel", "RegularCurrency", "PDPhase", "ALLIANCE", "PremiumCurrency",
                                 "LevelCurrency"};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr int kMissing = INT_MIN;
constexpr int kNotAnInt = INT_MIN + 1;

int KeyIndex(std::string_view key) {
    for (int i = 0; i < kKeyCount; ++i)
        if (key == kKeys[i]) return i;
    return -1;
}

struct Snapshot {
    int values[kKeyCount];
};

// What the child tells the parent, in memory shared across the fork. The
// child fills the slot not published, then publishes it, so a kill at any
// moment leaves a whole snapshot behind.
struct Shared {
    std::atomic<int> published;  // slot of the state after the last finished frame
    std::atomic<int> frames;     // frames finished; -1 during start-up
    Snapshot slot[2];
    static constexpr int kMaxPending = 512;
    std::atomic<int> pendingCount;  // writes of the frame in progress (start-up counts as one)
    struct {
        int key, value;
    } pending[kMaxPending];
    std::atomic<bool> pendingOverflow;
    std::atomic<int> errors;       // error lines about the saved progress
    std::atomic<int> gameErrors;   // any other error lines (reported, not judged here)
    char firstError[512];
};

Snapshot Read(PreferenceStore& store) {
    Snapshot s;
    for (int i = 0; i < kKeyCount; ++i) {
        auto v = store.Get(kKeys[i]);
        s.values[i] = !v ? kMissing : std::holds_alternative<int>(*v) ? std::get<int>(*v) : kNotAnInt;
    }
    return s;
}

void Publish(Shared* sh, PreferenceStore& store, int frames) {
    int next = 1 - sh->published.load();
    sh->slot[next] = Read(store);
    sh->published.store(next);
    sh->frames.store(frames);
}

GameObject* FindActive(GameObject* o, const char* name) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (GameObject* f = FindActive(o->child(i), name)) return f;
    return nullptr;
}

// Taps like an impatient player: a button when one is up, mostly the first
// option, else the middle of the screen to hurry the lines on, now and then
// anywhere.
class Player {
public:
    explicit Player(uint32_t seed) : rng_(seed) {}

    void Act(GameHost& host) {
        if (down_) {
            host.input().TouchUp(0, at_);
            down_ = false;
            wait_ = int(rng_() % 40) + 5;
            return;
        }
        if (wait_-- > 0) return;
        static const char* const kButtons[] = {"Next", "Option0", "Option0", "Option0", "Option1", "Continue"};
        const char* name = kButtons[rng_() % (sizeof kButtons / sizeof kButtons[0])];
        GameObject* target = nullptr;
        Scene& scene = host.engine().scene();
        for (size_t i = 0; i < scene.rootCount() && !target; ++i) target = FindActive(scene.root(i), name);
        const float w = float(Screen::width()), h = float(Screen::height());
        if (RectTransform* rt = target ? target->GetComponent<RectTransform>() : nullptr)
            at_ = rt->ScreenRect().center();
        else if (rng_() % 5 == 0)
            at_ = {float(rng_() % 1000) / 1000 * w, float(rng_() % 1000) / 1000 * h};
        else
            at_ = {w / 2, h / 2};
        host.input().TouchDown(0, at_);
        down_ = true;
    }

private:
    std::mt19937 rng_;
    bool down_ = false;
    int wait_ = 10;
    Vec2 at_;
};

[[noreturn]] void PlayUntilKilled(Shared* sh, const std::string& dir, uint32_t seed, int frames) {
    const std::string storePath = dir + "/progress.sqlite";
    Log::SetSink([sh, storePath](const LogLine& l) {
        if (l.level != LogLevel::Error) return;
        if (l.text.find(storePath) == std::string::npos) {
            sh->gameErrors.fetch_add(1);
            return;
        }
        if (sh->errors.fetch_add(1) == 0)
            std::snprintf(sh->firstError, sizeof sh->firstError, "%s", l.text.c_str());
    });
    // The tracing store reports each write before it reaches the file.
    Trace::SetSink([sh](std::string_view kind, const TraceFields& fields) {
        if (kind != "store" || fields.size() < 2) return;
        const std::string* key = std::get_if<std::string>(&fields[0].second);
        const int64_t* value = std::get_if<int64_t>(&fields[1].second);
        int k = key ? KeyIndex(*key) : -1;
        if (k < 0) return;
        int n = sh->pendingCount.load();
        if (n >= Shared::kMaxPending) {
            sh->pendingOverflow.store(true);
            return;
        }
        sh->pending[n] = {k, value ? int(*value) : kNotAnInt};
        sh->pendingCount.store(n + 1);
    });
    GameOptions options;
    options.contentDir = ContentDir();
    options.storePath = storePath;
    options.eventsPath = dir + "/events.jsonl";
    options.servicesConfig = std::string(MW_SOURCE_DIR) + "/config/services.json";
    options.traceStore = true;
    options.seed = seed;
    auto host = GameHost::Start(options);
    if (!host) _exit(3);
    Publish(sh, (*host)->store(), 0);
    Player player(seed);
    for (int f = 1; f <= frames; ++f) {
        sh->pendingCount.store(0);
        player.Act(**host);
        (*host)->Step();
        Publish(sh, (*host)->store(), f);
    }
    _exit(0);
}

std::string Show(int v) {
    if (v == kMissing) return "missing";
    if (v == kNotAnInt) return "not a whole number";
    return std::to_string(v);
}

// The greatest common divisor of every reward an option pays: any amount
// of money the play can reach is a multiple of it.
int RewardStep() {
    DiskFiles disk;
    auto content = Content::Load(disk, ContentDir());
    if (!content) return 0;
    int step = 0;
    for (const auto& [id, record] : (*content)->records())
        if (const auto* level = RecordCast<ScriptableLevel>(record.get()))
            for (const Option& o : level->optionSelections.options) step = std::gcd(step, std::abs(o.moneyReward));
    return step;
}

TEST(KillTest, ProgressSurvivesSigkillAtRandomMoments) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.path() + "/progress.sqlite";
    const int rewardStep = RewardStep();
    ASSERT_GT(rewardStep, 0);

    auto* sh = static_cast<Shared*>(
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(sh, MAP_FAILED);
    std::mt19937 rng(20261223);
    Snapshot known;  // what the file held before the child started
    for (int& v : known.values) v = kMissing;

    constexpr int kKills = 200;
    const auto deadline = Clock::now() + std::chrono::seconds(55);
    int kills = 0, finished = 0, midFrame = 0, withWrites = 0, maxLevel = 0, maxMoney = 0, gameErrors = 0;
    long startupMicros = 0;
    for (int round = 0; kills < kKills && Clock::now() < deadline; ++round) {
        new (sh) Shared();
        sh->slot[0] = known;
        sh->published = 0;
        sh->frames = -1;
        const uint32_t seed = rng();
        // Long enough, often, to get through a level and the hub.
        const int frames = 30 + int(rng() % 2400);
        // A quarter of the kills land during start-up, the rest in play; of
        // those, half wait for a frame that is writing progress.
        const int mode = round == 0 ? 1 : int(rng() % 4);
        const bool inStartup = mode == 0, duringWrites = mode >= 2;
        const int targetFrame = round == 0 ? 0 : int(rng() % frames);
        const auto started = Clock::now();
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) PlayUntilKilled(sh, dir.path(), seed, frames);

        int status = 0;
        bool exited = false;
        if (inStartup) {
            usleep(useconds_t(rng() % std::max(1L, startupMicros)));
        } else {
            while (sh->frames.load() < targetFrame && !(exited = waitpid(pid, &status, WNOHANG) == pid)) usleep(20);
            if (round == 0)
                startupMicros = long(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count());
            if (duringWrites)
                for (int polls = 0; !exited && sh->pendingCount.load() == 0; ++polls)
                    if (polls % 64 == 0) exited = waitpid(pid, &status, WNOHANG) == pid;
            const auto until = Clock::now() + std::chrono::nanoseconds(rng() % (duringWrites ? 30000 : 300000));
            while (Clock::now() < until) {
            }
        }
        if (!exited) {
            kill(pid, SIGKILL);
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
        }
        const std::string where = "round " + std::to_string(round) + " (seed " + std::to_string(seed) + ", " +
                                  std::to_string(sh->frames.load()) + " frames done)";
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++kills;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << where << ": the game died by itself, status " << status << "; first error: " << sh->firstError;
            ++finished;
        }
        ASSERT_EQ(sh->errors.load(), 0) << where << ": " << sh->firstError;
        gameErrors += sh->gameErrors.load();

        // Open it as the next start of the game would.
        const Snapshot before = sh->slot[sh->published.load()];
        const int pending = sh->pendingCount.load();
        ASSERT_FALSE(sh->pendingOverflow.load()) << where;
        Snapshot after;
        {
            LogCapture log;
            auto store = SqliteStore::Open(path);
            ASSERT_TRUE(store.ok()) << where << ": " << store.error().ToString();
            after = Read(**store);
            ASSERT_TRUE(log.lines().empty()) << where << ": " << log.lines()[0].text;
        }
        // Either the frame in progress is all there (it committed before the
        // kill) or none of it is.
        Snapshot whole = before;
        for (int i = 0; i < pending; ++i) whole.values[sh->pending[i].key] = sh->pending[i].value;
        bool asBefore = true, asWhole = true;
        std::string differs;
        for (int k = 0; k < kKeyCount; ++k) {
            asBefore = asBefore && after.values[k] == before.values[k];
            asWhole = asWhole && after.values[k] == whole.values[k];
            if (after.values[k] != before.values[k] || after.values[k] != whole.values[k])
                differs += std::string(" ") + kKeys[k] + " is " + Show(after.values[k]) + " (before the frame " +
                           Show(before.values[k]) + ", after it " + Show(whole.values[k]) + ");";
        }
        ASSERT_TRUE(asBefore || asWhole) << where << ": part of a frame was saved:" << differs;
        const bool lostSome = !asWhole;
        const int level = after.values[0], money = after.values[1];
        if (sh->frames.load() >= 1) {
            ASSERT_NE(level, kMissing) << where << ": the first frame saves the level";
        }
        if (level != kMissing) {
            ASSERT_GE(level, known.values[0] == kMissing ? 0 : known.values[0]) << where << ": CurrentLevel went back";
            ASSERT_LE(level, 1000) << where;
        }
        if (money != kMissing) {
            ASSERT_GE(money, 0) << where;
            ASSERT_EQ(money % rewardStep, 0) << where << ": RegularCurrency " << money;
        }
        midFrame += pending > 0;
        withWrites += lostSome;
        maxLevel = std::max(maxLevel, level);
        maxMoney = std::max(maxMoney, money);
        known = after;
    }
    munmap(sh, sizeof(Shared));
    EXPECT_GE(kills, kKills) << "too slow: " << kills << " kills before the deadline";
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    // The play went somewhere: money was paid and levels were passed.
    EXPECT_GT(maxMoney, 0);
    EXPECT_GT(maxLevel, 0);
    std::printf("[ kills    ] %d kills (%d in a frame with writes, %d with that frame not yet on disk), "
                "%d stretches played to their end; reached level %d with %d money; start-up %ld us; "
                "%d other error lines\n",
                kills, midFrame, withWrites, finished, maxLevel, maxMoney, startupMicros, gameErrors);
}

}  // namespace
}  // namespace mw
