// Tests of the preference store: the in-memory backend and the SQLite file
// backend (real files in a temporary folder per test).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>  // mkdtemp, setenv
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PreferenceStore.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern is copied into a writable
    // buffer with its own terminator. On failure path_ stays empty. A constructor cannot use
    // ASSERT, so each test has to check ok() before it uses the folder.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "mw-store-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = mkdtemp(buf.data());
        if (made) path_ = made;
    }
    // The error_code overload keeps a failed cleanup from throwing out of a destructor. Tests
    // declare the folder before any store in it, so the stores are closed before their files go.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the original still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    // Only builds a path and creates nothing. The name may hold slashes, as in
    // "a/b/meanwhile/progress.sqlite".
    std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// A missing file reads as an empty string, so a match with non-empty bytes also proves that the
// file exists.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream is flushed and closed on return, so the bytes are on hand
// for whatever opens the path next.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A lookup that fails with an error counts as "not there" instead of throwing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// The same seed and size give the same bytes, so a moved file can be compared with what was
// written. The text at the front is not SQLite's file header. After it the bytes step by 31: with
// 'A' (65) they run 65, 96, 127, 158, wrapping at 256. A size below 27 still gives the 27 bytes of
// text and seed.
std::string Garbage(char seed, size_t size = 5000) {
    std::string bytes = "definitely not a database ";
    bytes += seed;
    for (size_t i = 0; bytes.size() < size; ++i) bytes += char((i * 31 + unsigned(seed)) & 0xff);
    return bytes;
}

// Keeps the order of the log and drops the other levels, so a warning does not show up here.
std::vector<std::string> ErrorLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// Uses Open and not OpenOrRecover, so a bad file fails the test instead of being quietly replaced
// by an empty store. ASSERT needs a void function, hence the EXPECT and the null return, which
// callers must check.
std::unique_ptr<SqliteStore> OpenOrFail(const std::string& path) {
    auto r = SqliteStore::Open(path);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().ToString());
    if (!r.ok()) return nullptr;
    return std::move(r.value());
}

// ---------------------------------------------------------------------------
// Defaults and kinds: one table of cases, run over both backends. For the
// SQLite backend the expectations are checked again after reopening.

struct KindCase {
    // Follows the backend in the test's name, as in Sqlite_IntRoundTrip, so it has to be unique
    // and free of spaces.
    const char* name;
    std::function<void(PreferenceStore&)> set;
    // Runs twice for the SQLite backend, before and after reopening, so it must only read and
    // never change the store.
    std::function<void(PreferenceStore&)> expect;
};

// Built on the first call and shared from then on, so the indices used for registering, naming and
// running the cases all refer to the same rows.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        {"MissingKeyGivesDefaults", [](PreferenceStore&) {},
         [](PreferenceStore& s) {
             // On the run after reopening this also shows that the reads below stored nothing: a
             // default written back to the file would have made the key present.
             EXPECT_FALSE(s.HasKey("CurrentLevel"));
             EXPECT_EQ(s.GetInt("CurrentLevel"), 0);
             EXPECT_EQ(s.GetInt("CurrentLevel", 5), 5);
             EXPECT_EQ(s.GetFloat("PlayerExperience"), 0.0f);
             EXPECT_EQ(s.GetFloat("PlayerExperience", 2.5f), 2.5f);
             EXPECT_EQ(s.GetString("Name"), "");
             EXPECT_EQ(s.GetString("Name", "Vinnie"), "Vinnie");
         }},
        {"IntRoundTrip",
         [](PreferenceStore& s) {
             s.SetInt("CurrentLevel", 12);
             s.SetInt("Min", INT_MIN);
             s.SetInt("Max", INT_MAX);
             // A stored 0 is a value, not an absence: it is read back with a default of 9 and must
             // still give 0.
             s.SetInt("Zero", 0);
             s.SetInt("Negative", -42);
         },
         [](PreferenceStore& s) {
             EXPECT_TRUE(s.HasKey("CurrentLevel"));
             EXPECT_EQ(s.GetInt("CurrentLevel", 1), 12);
             EXPECT_EQ(s.GetInt("Min"), INT_MIN);
             EXPECT_EQ(s.GetInt("Max"), INT_MAX);
             EXPECT_TRUE(s.HasKey("Zero"));
             EXPECT_EQ(s.GetInt("Zero", 9), 0);
             EXPECT_EQ(s.GetInt("Negative"), -42);
         }},
        {"FloatRoundTripIsExact",
         [](PreferenceStore& s) {
             // 0.1f has no exact binary form, so the plain equality below holds only if no digit
             // is lost on the way to the file and back.
             s.SetFloat("PlayerExperience", 0.1f);
             s.SetFloat("Big", std::numeric_limits<float>::max());
             // The smallest positive float; rounding it through a coarser form would turn it into
             // 0.
             s.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
             s.SetFloat("NegZero", -0.0f);
             s.SetFloat("Inf", std::numeric_limits<float>::infinity());
             // SQLite turns a NaN bound as a double into NULL, so a plain number column would not
             // bring this one back.
             s.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
         },
         [](PreferenceStore& s) {
             EXPECT_TRUE(s.HasKey("PlayerExperience"));
             EXPECT_EQ(s.GetFloat("PlayerExperience"), 0.1f);
             EXPECT_EQ(s.GetFloat("Big"), std::numeric_limits<float>::max());
             EXPECT_EQ(s.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
             EXPECT_EQ(s.GetFloat("NegZero", 1.0f), 0.0f);
             // -0.0f equals 0.0f, so the check above passes for either sign and only the sign bit
             // tells them apart.
             EXPECT_TRUE(std::signbit(s.GetFloat("NegZero", 1.0f)));
             EXPECT_EQ(s.GetFloat("Inf"), std::numeric_limits<float>::infinity());
             EXPECT_TRUE(s.HasKey("NaN"));
             // NaN is not equal even to itself, so it cannot be compared with ==. The default of 1
             // would show if the stored value were ignored.
             EXPECT_TRUE(std::isnan(s.GetFloat("NaN", 1.0f)));
         }},
        {"StringRoundTrip",
         [](PreferenceStore& s) {
             s.SetString("Name", "Vinnie \"The Nose\"");
             s.SetString("Empty", "");
             s.SetString("Unicode", "Полиция \xF0\x9F\x9A\x93 警察");
             // The length is given because the text would otherwise end at the zero byte: all
             // three bytes have to be kept, not just "a".
             s.SetString("EmbeddedNul", std::string_view("a\0b", 3));
             s.SetString("Long", std::string(100000, 'x'));
         },
         [](PreferenceStore& s) {
             EXPECT_EQ(s.GetString("Name"), "Vinnie \"The Nose\"");
             EXPECT_TRUE(s.HasKey("Empty"));
             EXPECT_EQ(s.GetString("Empty", "default"), "");
             EXPECT_EQ(s.GetString("Unicode"), "Полиция \xF0\x9F\x9A\x93 警察");
             EXPECT_EQ(s.GetString("EmbeddedNul"), std::string("a\0b", 3));
             EXPECT_EQ(s.GetString("Long"), std::string(100000, 'x'));
         }},
        {"SetOfAnotherKindReplacesValueAndKind",
         [](PreferenceStore& s) {
             // Three changes of kind: int to string, string to float, and float to int.
             s.SetInt("A", 7);
             s.SetString("A", "seven");
             s.SetString("B", "eight");
             s.SetFloat("B", 8.5f);
             s.SetFloat("C", 9.5f);
             s.SetInt("C", 9);
         },
         [](PreferenceStore& s) {
             // Get carries the kind along with the value, so a value left under its old kind fails
             // here even if a typed getter could still read it.
             EXPECT_EQ(s.Get("A"), PrefValue(std::string("seven")));
             EXPECT_EQ(s.Get("B"), PrefValue(8.5f));
             EXPECT_EQ(s.Get("C"), PrefValue(9));
         }},
        {"OverwriteSameKind",
         [](PreferenceStore& s) {
             s.SetInt("RegularCurrency", 100);
             s.SetInt("RegularCurrency", 250);
             s.SetInt("RegularCurrency", 250);
             s.SetFloat("PlayerExperience", 1.0f);
             s.SetFloat("PlayerExperience", 0.0f);
             // Equal to the 0.0f before it under ==. A store that skips writes of an equal value
             // would lose the new sign.
             s.SetFloat("PlayerExperience", -0.0f);
         },
         [](PreferenceStore& s) {
             EXPECT_EQ(s.GetInt("RegularCurrency"), 250);
             EXPECT_TRUE(std::signbit(s.GetFloat("PlayerExperience", 1.0f)));
         }},
        {"KeysAreExactAndIndependent",
         [](PreferenceStore& s) {
             // These keys differ in case or by one trailing space, and the empty string is a key
             // like any other; folding or trimming would make two of them overwrite each other.
             s.SetInt("ITEM_gun", 1);
             s.SetInt("item_gun", 2);
             s.SetInt("ITEM_gun ", 3);
             s.SetInt("", 4);
             s.SetInt("PDPhase", 2);
             s.SetInt("ALLIANCE", 1);
         },
         [](PreferenceStore& s) {
             EXPECT_EQ(s.GetInt("ITEM_gun"), 1);
             EXPECT_EQ(s.GetInt("item_gun"), 2);
             EXPECT_EQ(s.GetInt("ITEM_gun "), 3);
             EXPECT_TRUE(s.HasKey(""));
             EXPECT_EQ(s.GetInt(""), 4);
             EXPECT_EQ(s.GetInt("PDPhase"), 2);
             EXPECT_EQ(s.GetInt("ALLIANCE"), 1);
             EXPECT_FALSE(s.HasKey("ITEM_knife"));
         }},
        {"SqlTextInKeysAndValuesIsLiteral",
         [](PreferenceStore& s) {
             // Quotes that would end a literal if the text were pasted into a statement, "%" as
             // the LIKE wildcard and "?1" as a parameter name: each must be plain text to the
             // store.
             s.SetInt("x'); DROP TABLE prefs; --", 1);
             s.SetString("x\"); DELETE FROM prefs; --", "'); DROP TABLE prefs; --");
             s.SetInt("%", 2);
             s.SetInt("?1", 3);
             s.SetInt("Kept", 5);
         },
         [](PreferenceStore& s) {
             EXPECT_EQ(s.GetInt("x'); DROP TABLE prefs; --"), 1);
             EXPECT_EQ(s.GetString("x\"); DELETE FROM prefs; --"), "'); DROP TABLE prefs; --");
             EXPECT_EQ(s.GetInt("%"), 2);
             EXPECT_EQ(s.GetInt("?1"), 3);
             EXPECT_EQ(s.GetInt("Kept"), 5);
             // The first key starts with "x'", so a key cut off at its quote would turn up as "x".
             EXPECT_FALSE(s.HasKey("x"));
         }},
    };
    return cases;
}

enum class Backend { Memory, Sqlite };

// The second parameter is an index into KindCases().
class StoreKindTest : public ::testing::TestWithParam<std::tuple<Backend, size_t>> {};

TEST_P(StoreKindTest, Case) {
    auto [backend, index] = GetParam();
    const KindCase& c = KindCases()[index];
    // Outlives the stores, which are gone when the counts are taken, so complaints made while
    // opening or closing count as well.
    LogCapture log;
    if (backend == Backend::Memory) {
        MemoryStore store;
        c.set(store);
        c.expect(store);
    } else {
        TempDir dir;
        ASSERT_TRUE(dir.ok());
        std::string path = dir.File("progress.sqlite");
        {
            // The inner block closes this store before the file is opened again; while it lives, a
            // second open is refused as locked.
            auto store = OpenOrFail(path);
            ASSERT_NE(store, nullptr);
            c.set(*store);
            SCOPED_TRACE("same store");
            c.expect(*store);
        }
        auto reopened = OpenOrFail(path);
        ASSERT_NE(reopened, nullptr);
        SCOPED_TRACE("after reopening");
        c.expect(*reopened);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Eight cases over two backends give sixteen tests. The range ends at the table's size, so a new
// row is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(
    Store, StoreKindTest,
    ::testing::Combine(::testing::Values(Backend::Memory, Backend::Sqlite),
                       ::testing::Range(size_t(0), KindCases().size())),
    [](const ::testing::TestParamInfo<StoreKindTest::ParamType>& info) {
        return std::string(std::get<0>(info.param) == Backend::Memory ? "Memory_" : "Sqlite_") +
               KindCases()[std::get<1>(info.param)].name;
    });

// ---------------------------------------------------------------------------
// The access point.

TEST(PreferenceStoreCurrent, FallsBackToMemoryAndFollowsSetCurrent) {
    // Kept as a reference so that its address can be compared at the end: the fallback must be one
    // lasting object, not a new one after each switch.
    PreferenceStore& fallback = PreferenceStore::Current();
    // The fallback outlives this test, so the key has a name of its own that cannot disturb
    // others.
    fallback.SetInt("StoreTestFallback", 4);
    EXPECT_EQ(PreferenceStore::Current().GetInt("StoreTestFallback"), 4);

    MemoryStore mine;
    PreferenceStore::SetCurrent(&mine);
    EXPECT_EQ(&PreferenceStore::Current(), &mine);
    // Switching stores copies nothing over from the fallback.
    EXPECT_FALSE(PreferenceStore::Current().HasKey("StoreTestFallback"));

    // Also needed as cleanup: the current store is held by pointer, and mine is a local about to
    // be destroyed.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_EQ(&PreferenceStore::Current(), &fallback);
    EXPECT_EQ(PreferenceStore::Current().GetInt("StoreTestFallback"), 4);
}

// ---------------------------------------------------------------------------
// Survival across reopen.

TEST(SqliteStoreTest, ValuesSurviveReopen) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("CurrentLevel", 4);
        store->SetFloat("PlayerExperience", 1234.5f);
        store->SetString("LastScene", "docks");
        for (int i = 0; i < 500; ++i) store->SetInt("ITEM_" + std::to_string(i), i);
    }
    EXPECT_FALSE(Exists(path + "-wal")) << "closing checkpoints the WAL into the file";
    // The second round reads a file that the first has already opened, written to and closed, so a
    // loss caused by reopening itself would show.
    for (int round = 0; round < 2; ++round) {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("CurrentLevel"), 4);
        EXPECT_EQ(store->GetFloat("PlayerExperience"), 1234.5f);
        EXPECT_EQ(store->GetString("LastScene"), "docks");
        // The default of -1 is never a stored value; with the usual 0 a lost ITEM_0 would go
        // unnoticed.
        for (int i = 0; i < 500; ++i) EXPECT_EQ(store->GetInt("ITEM_" + std::to_string(i), -1), i);
        store->SetInt("CurrentLevel", 4);  // same value again: harmless
    }
}

TEST(SqliteStoreTest, CreatesMissingParentFolders) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // None of the three folders a, a/b and a/b/meanwhile exists yet.
    std::string path = dir.File("a/b/meanwhile/progress.sqlite");
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("CurrentLevel", 2);
    }
    // Shows that the store really wrote to this path and did not keep its values in memory.
    EXPECT_TRUE(Exists(path));
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
}

TEST(SqliteStoreTest, SqlInKeyLeavesTableIntact) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    const std::string evil = "x'); DROP TABLE prefs; --";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("CurrentLevel", 6);
        store->SetInt(evil, 11);
        store->SetString("Note", evil);
    }
    // Look at the file directly: the table and every row are there, literally.
    sqlite3* db = nullptr;
    // Read through SQLite itself once the store is closed, so any escaping done by the store on
    // both writing and reading could not hide here.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Sorted by byte value, 'C' before 'N' before 'x', which fixes the order expected below.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &stmt, nullptr), SQLITE_OK);
    std::vector<std::string> keys;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(keys, (std::vector<std::string>{"CurrentLevel", "Note", evil}));

    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt(evil), 11);
    EXPECT_EQ(store->GetString("Note"), evil);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 6);
}

// ---------------------------------------------------------------------------
// A simulated crash: the child sets values, ends a frame, sets more and dies
// without destroying the store; the parent reopens the file and finds the
// frame that ended, and nothing of the one cut off.

void RunChild(const std::string& path, bool kill) {
    // Unwritten output would otherwise be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    // An ASSERT in this helper leaves only the helper; the calling test goes on to its next line.
    ASSERT_GE(pid, 0);
    // Every path through this branch must end the process. A child that returned would run the
    // rest of the tests a second time.
    if (pid == 0) {
        Log::SetQuiet(true);
        auto opened = SqliteStore::Open(path);
        // Status 3 fails the parent's check in both modes: it is neither a signal nor an exit with
        // 0. _exit also skips the exit handlers inherited from the parent.
        if (!opened) _exit(3);
        SqliteStore* store = opened.value().release();  // never destroyed
        store->SetInt("CurrentLevel", 7);
        store->SetFloat("PlayerExperience", 77.25f);
        store->SetString("LastScene", "precinct");
        for (int i = 0; i < 300; ++i) store->SetInt("ITEM_" + std::to_string(i), i * 2);
        store->SetInt("PDPhase", 1);
        store->SetString("PDPhase", "replaced");  // kind replaced before the crash
        store->SetInt("CurrentLevel", 8);          // last write wins
        // Marks what the parent must find: CurrentLevel is 8 there, neither the earlier 7 nor the
        // 9 set after this point.
        store->Flush();                            // the end of a frame
        // The next frame's writes, cut off before it ends: lost whole.
        store->SetInt("CurrentLevel", 9);
        store->SetInt("NeverSaved", 1);
        // SIGKILL cannot be caught, so no cleanup of any kind runs in the child.
        if (kill) raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    // Besides giving the status, the wait makes sure the child is dead and its hold on the file is
    // gone before the parent opens it.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (kill) {
        // Asserted first because WTERMSIG means something only for a process ended by a signal.
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// Opens the file strictly, so a crash that left it unusable fails here rather than being recovered
// from. The store is closed on return, which lets a caller open the file again.
void ExpectChildValues(const std::string& path) {
    LogCapture log;
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 8);
    EXPECT_EQ(store->GetFloat("PlayerExperience"), 77.25f);
    EXPECT_EQ(store->GetString("LastScene"), "precinct");
    for (int i = 0; i < 300; ++i) EXPECT_EQ(store->GetInt("ITEM_" + std::to_string(i), -1), i * 2);
    EXPECT_EQ(store->Get("PDPhase"), PrefValue(std::string("replaced")));
    EXPECT_FALSE(store->HasKey("NeverSaved"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(SqliteStoreCrashTest, ValuesSurviveSigkill) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    RunChild(path, /*kill=*/true);
    // Has to come before ExpectChildValues, whose store folds the -wal into the main file and
    // removes it on closing.
    EXPECT_TRUE(Exists(path + "-wal")) << "the values were never checkpointed: they come back from the WAL";
    ExpectChildValues(path);
}

TEST(SqliteStoreCrashTest, ValuesSurviveExitWithoutDestroyingStore) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    // The exit status is normal, but _exit runs no destructors, so the store gets no chance to
    // save the frame that was cut off.
    RunChild(path, /*kill=*/false);
    ExpectChildValues(path);
}

TEST(SqliteStoreCrashTest, ExistingValuesSurviveSigkill) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        // The child never writes this key, so the 900 found at the end can only come from this
        // first session. CurrentLevel, in contrast, goes from 1 to 8.
        store->SetInt("RegularCurrency", 900);
        store->SetInt("CurrentLevel", 1);
    }
    RunChild(path, /*kill=*/true);
    ExpectChildValues(path);
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("RegularCurrency"), 900);
}

// ---------------------------------------------------------------------------
// Recovery from bad files.

TEST(SqliteStoreRecoveryTest, OpenReportsGarbageAndLeavesItAlone) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    const std::string garbage = Garbage('A');
    WriteBytes(path, garbage);
    LogCapture log;
    // Open only reports: the file keeps its bytes, nothing is moved and nothing is logged, since
    // the error goes to the caller in the result. Moving files aside is left to OpenOrRecover.
    auto r = SqliteStore::Open(path);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().file, path);
    EXPECT_NE(r.error().message.find("not a database"), std::string::npos) << r.error().message;
    EXPECT_EQ(ReadBytes(path), garbage);
    EXPECT_FALSE(Exists(path + ".corrupt-1"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(SqliteStoreRecoveryTest, GarbageIsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    const std::string garbage = Garbage('A');
    WriteBytes(path, garbage);
    {
        LogCapture log;
        auto store = SqliteStore::OpenOrRecover(path);
        ASSERT_NE(store, nullptr);
        std::vector<std::string> errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        // Counts lines of every level, so a warning or notice beside the one error fails too.
        EXPECT_EQ(log.lines().size(), 1u);
        const std::string& line = errors[0];
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find("not a database"), std::string::npos) << line;
        EXPECT_NE(line.find(path + ".corrupt-1"), std::string::npos) << line;
        // The path, the reason and the new name have to share a single line.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;

        EXPECT_EQ(ReadBytes(path + ".corrupt-1"), garbage);
        EXPECT_FALSE(store->HasKey("CurrentLevel"));
        EXPECT_EQ(store->GetInt("CurrentLevel", 1), 1);
        EXPECT_EQ(store->GetFloat("PlayerExperience", 0.5f), 0.5f);
        // Reading this back at once would work in a memory store as well; it takes the reopening
        // below to prove that the file is used.
        store->SetInt("CurrentLevel", 3);
        EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
    }
    // The fresh store is a real file store.
    auto reopened = OpenOrFail(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("CurrentLevel"), 3);
}

TEST(SqliteStoreRecoveryTest, SecondCorruptionGetsANewName) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    // Different seeds and lengths, so the two copies cannot be mistaken for each other at the end.
    const std::string first = Garbage('A'), second = Garbage('B', 7000);
    WriteBytes(path, first);
    {
        LogCapture log;
        auto store = SqliteStore::OpenOrRecover(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    // The store from the first recovery is closed by now, and this overwrites its good file. Since
    // .corrupt-1 is taken, the next copy must become .corrupt-2 and leave the first as it was.
    WriteBytes(path, second);
    {
        LogCapture log;
        auto store = SqliteStore::OpenOrRecover(path);
        ASSERT_NE(store, nullptr);
        std::vector<std::string> errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path + ".corrupt-2"), std::string::npos) << errors[0];
        EXPECT_EQ(store->GetInt("CurrentLevel", 1), 1);
    }
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), first);
    EXPECT_EQ(ReadBytes(path + ".corrupt-2"), second);
    EXPECT_FALSE(Exists(path + ".corrupt-3"));
}

TEST(SqliteStoreRecoveryTest, CompanionFilesMoveWithTheBadFile) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    const std::string garbage = Garbage('C'), wal = Garbage('W', 3000), shm = Garbage('S', 2000);
    WriteBytes(path, garbage);
    // SQLite finds these files by adding -wal and -shm to the database's name. They must follow
    // the bad file to its new name, and a fresh database must not find them under the old one.
    WriteBytes(path + "-wal", wal);
    WriteBytes(path + "-shm", shm);
    // A name already taken by someone's companion file is skipped too.
    WriteBytes(path + ".corrupt-1-wal", "older");
    LogCapture log;
    auto store = SqliteStore::OpenOrRecover(path);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // Number 1 is passed over although .corrupt-1 itself is free, because one of the three names
    // in the set is taken.
    EXPECT_NE(ErrorLines(log)[0].find(path + ".corrupt-2"), std::string::npos) << ErrorLines(log)[0];
    EXPECT_EQ(ReadBytes(path + ".corrupt-2"), garbage);
    EXPECT_EQ(ReadBytes(path + ".corrupt-2-wal"), wal);
    EXPECT_EQ(ReadBytes(path + ".corrupt-2-shm"), shm);
    EXPECT_EQ(ReadBytes(path + ".corrupt-1-wal"), "older");
    EXPECT_FALSE(Exists(path + ".corrupt-1"));
    store->SetInt("CurrentLevel", 2);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
}

TEST(SqliteStoreRecoveryTest, DamagedPageFailsQuickCheckAndIsMovedAside) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        // Enough rows to spread the table over several pages, which the size check below confirms.
        for (int i = 0; i < 400; ++i) store->SetString("ITEM_" + std::to_string(i), std::string(40, 'v'));
    }
    // With everything in the main file, the damage below cannot be covered by newer pages from a
    // log.
    ASSERT_FALSE(Exists(path + "-wal"));
    std::string bytes = ReadBytes(path);
    // 4096 is SQLite's default page size. Page 1 holds the header and schema, so damage from
    // offset 4096 on leaves a file that still looks like a database at first.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Keep the header and schema page; wreck the table's pages.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(0xA5 ^ (i & 0x3f));
    WriteBytes(path, bytes);

    LogCapture log;
    auto store = SqliteStore::OpenOrRecover(path);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> errors = ErrorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path + ".corrupt-1"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
    // The copy matches the damaged bytes exactly, so the attempt to open it wrote nothing to the
    // file.
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), bytes);
    EXPECT_FALSE(store->HasKey("ITEM_0"));
}

TEST(SqliteStoreRecoveryTest, DamagedFileKeepsItsUncheckpointedWalUntouched) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        // Keys after everything the child writes: their pages stay in the main file.
        for (int i = 0; i < 400; ++i) store->SetString("ZZ_" + std::to_string(1000 + i), std::string(40, 'v'));
    }
    // A crashed session leaves committed changes in the -wal only.
    RunChild(path, /*kill=*/true);
    // The test rests on this file: the child's frame was flushed but never folded into the
    // database.
    ASSERT_TRUE(Exists(path + "-wal"));
    std::string bytes = ReadBytes(path);
    // Wrecking three pages out of at least eight leaves five or more intact, the header page among
    // them.
    ASSERT_GE(bytes.size(), 8u * 4096u);
    // Wreck the last pages of the main file.
    for (size_t i = bytes.size() - 3 * 4096; i < bytes.size(); ++i) bytes[i] = char(0x5A ^ (i & 0x1f));
    WriteBytes(path, bytes);
    // Taken before recovery for comparison. SQLite normally folds in and deletes the log when the
    // last connection closes, so the damaged file has to be examined without letting that happen.
    const std::string wal = ReadBytes(path + "-wal");

    LogCapture log;
    auto store = SqliteStore::OpenOrRecover(path);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> errors = ErrorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path + ".corrupt-1"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), bytes);
    EXPECT_EQ(ReadBytes(path + ".corrupt-1-wal"), wal);
    // The child's CurrentLevel of 8 is still in the log that was moved aside; it is not carried
    // over into the fresh store.
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
}

TEST(SqliteStoreRecoveryTest, WrongSchemaIsMovedAside) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    sqlite3* db = nullptr;
    // A sound SQLite database with somebody else's table, so only a check of the schema can turn
    // it down.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other(a, b); INSERT INTO other VALUES (1, 2);", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string bytes = ReadBytes(path);

    // This failed attempt must leave the file unchanged and unlocked: the same file is recovered
    // next and compared with the bytes read before either call.
    auto r = SqliteStore::Open(path);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("wrong schema"), std::string::npos) << r.error().message;

    LogCapture log;
    auto store = SqliteStore::OpenOrRecover(path);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> errors = ErrorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("wrong schema"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(path + ".corrupt-1"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), bytes);
    EXPECT_FALSE(store->HasKey("a"));
}

TEST(SqliteStoreRecoveryTest, NewerSchemaVersionIsMovedAside) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("CurrentLevel", 5);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // user_version is a number in the file header that SQLite leaves to the application. The rest
    // of the file is as the store made it, so this alone causes the refusal.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    auto store = SqliteStore::OpenOrRecover(path);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> errors = ErrorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("version 99"), std::string::npos) << errors[0];
    EXPECT_TRUE(Exists(path + ".corrupt-1"));
    // The 5 saved earlier stays in the file moved aside.
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
}

// ---------------------------------------------------------------------------
// Files that cannot be used but are not bad: left alone, memory fallback.

TEST(SqliteStoreFallbackTest, LockedFileIsLeftAloneAndMemoryIsUsed) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("progress.sqlite");
    // Stays open through both attempts below; its hold on the file is what makes them fail.
    auto first = OpenOrFail(path);
    ASSERT_NE(first, nullptr);
    first->SetInt("CurrentLevel", 9);

    auto r = SqliteStore::Open(path);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("locked"), std::string::npos) << r.error().message;
    {
        LogCapture log;
        auto second = SqliteStore::OpenOrRecover(path);
        // Even when the file cannot be used, the caller gets a working store and not null.
        ASSERT_NE(second, nullptr);
        std::vector<std::string> errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
        // A locked file is not a damaged one. Moving it would take it away from the store that is
        // using it.
        EXPECT_FALSE(Exists(path + ".corrupt-1"));
        second->SetInt("CurrentLevel", 1);  // memory only
        EXPECT_EQ(second->GetInt("CurrentLevel"), 1);
    }
    // The first store must go on working after the refused attempts.
    first->SetInt("RegularCurrency", 10);
    EXPECT_EQ(first->GetInt("CurrentLevel"), 9);
    // Closes the store and frees the file; the strict open on the next line would fail otherwise.
    first.reset();
    auto again = OpenOrFail(path);
    ASSERT_NE(again, nullptr);
    // 9 and not 1: what the second store was given never reached the file.
    EXPECT_EQ(again->GetInt("CurrentLevel"), 9);
    EXPECT_EQ(again->GetInt("RegularCurrency"), 10);
}

TEST(SqliteStoreFallbackTest, UncreatableFolderGivesMemoryStore) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // A plain file where the folder should be: fails even for root.
    WriteBytes(dir.File("blocker"), "x");
    std::string path = dir.File("blocker/meanwhile/progress.sqlite");
    LogCapture log;
    auto store = SqliteStore::OpenOrRecover(path);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> errors = ErrorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    // The log has to say that values are kept in memory, since the returned store gives no other
    // sign of it here.
    EXPECT_NE(errors[0].find("in-memory"), std::string::npos) << errors[0];
    store->SetInt("CurrentLevel", 2);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
    // The file in the way must not be removed or replaced to make room for the folder.
    EXPECT_EQ(ReadBytes(dir.File("blocker")), "x");
}

TEST(SqliteStoreFallbackTest, ReadOnlyFolderGivesMemoryStore) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string folder = dir.File("ro");
    std::error_code ec;
    fs::create_directory(folder, ec);
    // The folder can be listed and entered, but without write permission no file can be created in
    // it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, ec);
    std::string path = folder + "/progress.sqlite";
    LogCapture log;
    auto store = SqliteStore::OpenOrRecover(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    store->SetInt("CurrentLevel", 2);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
    // Gives write permission back before TempDir cleans up, as files inside a read-only folder
    // could not be deleted.
    fs::permissions(folder, fs::perms::owner_all, ec);
}

// ---------------------------------------------------------------------------

TEST(SqliteStoreTest, DefaultStorePathFollowsXdgThenHome) {
    // Copies the value, because the pointer from getenv may not survive a later setenv. An empty
    // optional stands for "not set", which is kept apart from "set to an empty string".
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    // Has to run before the first setenv below, or the test's own values would be the ones put
    // back.
    std::optional<std::string> xdg = saved("XDG_DATA_HOME"), home = saved("HOME");

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DefaultStorePath(), "/data/xdg/meanwhile/progress.sqlite");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultStorePath(), "/home/player/.local/share/meanwhile/progress.sqlite");
    // An empty variable counts as unset; taken literally it would give a path starting at the root
    // folder.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(DefaultStorePath(), "/home/player/.local/share/meanwhile/progress.sqlite");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // With neither variable to go by, the file lands in the current folder under a longer name and
    // without a folder of its own.
    EXPECT_EQ(DefaultStorePath(), "./meanwhile-progress.sqlite");

    // The environment belongs to the whole process. The checks above are all EXPECT, so a failure
    // among them still reaches these lines.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// Tools read a save without changing it; each way a file can be unusable is named.
TEST(SqliteStoreReadValues, ReadsWithoutWritingAndNamesWhatIsWrong) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string good = dir.File("progress.sqlite");
    {
        auto store = SqliteStore::Open(good);
        ASSERT_TRUE(store.ok());
        (*store)->Set("CurrentLevel", 5);
        (*store)->Set("ALLIANCE", std::string("Snyder"));
    }
    // Read once the store above is closed, so the bytes compared are those of a finished file.
    const std::string before = ReadBytes(good);
    auto values = SqliteStore::ReadValues(good);
    ASSERT_TRUE(values.ok()) << values.error().ToString();
    // Checks the kind too: std::get throws if another type is held, and at() throws if the key is
    // missing.
    EXPECT_EQ(std::get<int>(values->at("CurrentLevel")), 5);
    EXPECT_EQ(std::get<std::string>(values->at("ALLIANCE")), "Snyder");
    EXPECT_EQ(ReadBytes(good), before);

    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(dir.File("junk.sqlite"), std::ios::binary) << "not a database at all, just some bytes";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.File("other.sqlite").c_str(), &db), SQLITE_OK);
        // A readable database without the store's table, which has to be told apart from a file
        // that is no database.
        sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    struct Case {
        std::string file, message;
    };
    // One row for each stage at which reading can stop: no file, a file that is not a database,
    // and a database of another kind.
    for (const Case& c : {Case{"missing.sqlite", "no such saved-progress file"},
                          Case{"junk.sqlite", "cannot be read: file is not a database"},
                          Case{"other.sqlite", "not a saved-progress file of this game"}}) {
        auto bad = SqliteStore::ReadValues(dir.File(c.file));
        ASSERT_FALSE(bad.ok()) << c.file;
        // The whole text is compared, path, colon and reason, so any change of wording has to be
        // made here as well.
        EXPECT_EQ(bad.error().ToString(), dir.File(c.file) + ": " + c.message);
    }
}

}  // namespace
}  // namespace mw
