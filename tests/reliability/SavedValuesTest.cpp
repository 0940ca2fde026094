// Saved values from a store that someone else may have written: numbers at
// the edges of the int range, values of the other kind, the browser's text
// form, and store paths that are not files. Each is clamped, converted or
// refused with a line that names it, never wrapped and never a silent reset.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "frontends/host/GameHost.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputQueue.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SavedValue.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// Copies the texts in the order they were logged, so a test can check how many there are and then
// look into `warnings[0]`.
std::vector<std::string> Lines(const LogCapture& log, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

// A line of that level holding `part`.
bool Has(const LogCapture& log, LogLevel level, std::string_view part) {
    for (const auto& l : log.lines())
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Sums at the edges of the range stop there, with a warning naming the key.

TEST(SavedNumbers, SumsStopAtTheEdgesOfTheRange) {
    // `change` is a plain function pointer, so its lambdas can capture nothing: each one carries
    // its amount as a literal and reaches the store through SaveManager alone.
    struct Case {
        const char* name;
        const char* key;
        int stored;
        void (*change)();
        int expected;
        // False also when the sum lands on the edge itself: INT_MAX - 500 plus 500 is INT_MAX with
        // nothing cut off, so no warning is due.
        bool warned;
    };
    // In the first case INT_MAX - 100 plus 500 would be 400 past the top, so INT_MAX is kept. The
    // two rows in the middle of the range show that ordinary sums are left alone: 100 - 30 is 70,
    // and level 5 goes to 6.
    const Case cases[] = {
        {"money past the top", "RegularCurrency", INT_MAX - 100, [] { SaveManager::SaveCurrency(Currency::Regular, 500); },
         INT_MAX, true},
        {"money past the bottom", "RegularCurrency", INT_MIN + 5,
         [] { SaveManager::SaveCurrency(Currency::Regular, -10); }, INT_MIN, true},
        {"typed add past the top", "PremiumCurrency", INT_MAX, [] { SaveManager::SavePremiumCurrency(1); }, INT_MAX,
         true},
        {"typed add past the bottom", "LevelCurrency", INT_MIN, [] { SaveManager::SaveLevelCurrency(INT_MIN); },
         INT_MIN, true},
        {"money up to the top exactly", "RegularCurrency", INT_MAX - 500,
         [] { SaveManager::SaveCurrency(Currency::Regular, 500); }, INT_MAX, false},
        {"money in range", "RegularCurrency", 100, [] { SaveManager::SaveRegularCurrency(-30); }, 70, false},
        {"level at the top", "CurrentLevel", INT_MAX, [] { SaveManager::SaveCurrentLevel(SaveManager::NextLevel()); },
         INT_MAX, true},
        {"level in range", "CurrentLevel", 5, [] { SaveManager::SaveCurrentLevel(SaveManager::NextLevel()); }, 6,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so no value is carried over from the case before.
        test::TempStore temp;
        temp.store().SetInt(c.key, c.stored);
        // Starts after the stored value is set and stays on through the reopening and the read, so
        // a warning from any of those steps counts towards the total.
        LogCapture log;
        c.change();
        // The value is checked after a reopen, so the clamped number must have reached the file
        // and not just the open store.
        temp.Reopen();
        EXPECT_EQ(temp.store().GetInt(c.key, -1), c.expected);
        const std::vector<std::string> warnings = Lines(log, LogLevel::Warning);
        // An ASSERT, because `warnings[0]` is read below and must exist.
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(warnings[0].find("'" + std::string(c.key) + "'"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("stays at " + std::to_string(c.expected)), std::string::npos) << warnings[0];
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

// The small two-level story: taps alone take the second level to its win.
GameOptions SmallStory(const std::string& dir) {
    // Leaves `storePath` unset; each caller fills it in before starting the host. The events file
    // goes into the caller's directory, not the source tree.
    GameOptions o;
    o.contentDir = std::string(MW_SOURCE_DIR) + "/tests/fixtures/small-story";
    o.servicesConfig = std::string(MW_SOURCE_DIR) + "/config/services.json";
    o.eventsPath = dir + "/events.jsonl";
    return o;
}

// Searches depth first, the object before its children, and returns the first match or null. An
// inactive object ends the search of its whole subtree, so a button in a hidden window is not
// found. `o` must not be null.
GameObject* FindActive(GameObject* o, const char* name) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (GameObject* f = FindActive(o->child(i), name)) return f;
    return nullptr;
}

// Taps a button that is up ("Next", the first option, "Continue"), else the middle of
// the screen, twice a second, until `done` or the time is up.
template <class Done>
bool TapUntil(GameHost& host, Done done, float seconds) {
    // Counted at 60 frames a second: 40 seconds is 2400 frames, with a new tap every 30.
    const int frames = int(seconds * 60);
    // Kept outside the loop so that the release, three frames after the press, lands on the same
    // point even if the button has moved or gone by then.
    Vec2 at;
    for (int f = 0; f < frames; ++f) {
        if (f % 30 == 0) {
            // The fallback aim; a button found below replaces it.
            at = {float(Screen::width()) / 2, float(Screen::height()) / 2};
            Scene& scene = host.engine().scene();
            // The order is the priority: with both "Next" and "Option0" up, "Next" is tapped. A
            // match without a RectTransform has no place to tap, so the next name is tried.
            for (const char* name : {"Next", "Option0", "Continue"}) {
                GameObject* target = nullptr;
                for (size_t i = 0; i < scene.rootCount() && !target; ++i) target = FindActive(scene.root(i), name);
                if (RectTransform* rt = target ? target->GetComponent<RectTransform>() : nullptr) {
                    at = rt->ScreenRect().center();
                    break;
                }
            }
            // Pressed on frames 0, 30, 60 and so on, and released on 3, 33, 63. Both are queued
            // before `Step`, so that the step can take them up.
            host.input().TouchDown(0, at);
        } else if (f % 30 == 3) {
            host.input().TouchUp(0, at);
        }
        host.Step();
        // Checked after every frame, so the function can return with the touch still down if
        // `done` turns true within three frames of a press.
        if (done()) return true;
    }
    return false;
}

// The issue's own case: the money at the top of the range, the level at the
// top, and a level won that pays 20 and goes on to the next level.
TEST(SavedNumbers, AWonLevelAtTheTopOfTheRangeKeepsMoneyAndLevelThere) {
    test::TempStore temp;
    temp.store().SetInt("CurrentLevel", INT_MAX);  // the second level of two
    // Five below the top, so the 20 paid for the level overshoots by 15.
    temp.store().SetInt("RegularCurrency", INT_MAX - 5);
    // The host opens the same path itself, so this store lets go of the file first.
    temp.Close();
    GameOptions options = SmallStory(temp.dir());
    options.storePath = temp.path();
    LogCapture log;
    {
        // The host lives only in this block: it is gone before the file is opened again below, so
        // the final checks read what it left on disk.
        auto host = GameHost::Start(options);
        ASSERT_TRUE(host.ok()) << host.error().ToString();
        // The warning serves as the signal for the win: with the level already at INT_MAX,
        // advancing it is what goes past the range.
        const bool won = TapUntil(**host, [&] { return Has(log, LogLevel::Warning, "'CurrentLevel'"); }, 40);
        ASSERT_TRUE(won) << "the level was not won";
        (*host)->engine().RunSeconds(2);  // the counter settles
        CurrencyCounter* counter = UIManager::instance ? UIManager::instance->normalCurrencyCounter.get() : nullptr;
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(counter->txtCurrency.get(), nullptr);
        // The screen has to agree with the store: the counter shows the clamped amount, not a
        // wrapped one.
        EXPECT_EQ(counter->txtCurrency->text, std::to_string(INT_MAX));
    }
    auto store = SqliteStore::Open(temp.path());
    ASSERT_TRUE(store.ok());
    EXPECT_EQ((*store)->GetInt("CurrentLevel"), INT_MAX);
    EXPECT_EQ((*store)->GetInt("RegularCurrency"), INT_MAX);
    EXPECT_TRUE(Has(log, LogLevel::Warning, "saved value 'RegularCurrency': 2147483642 + 20 is past the range"));
    EXPECT_TRUE(Has(log, LogLevel::Warning, "saved value 'CurrentLevel': 2147483647 + 1 is past the range"));
}

// ---------------------------------------------------------------------------
// A value of the other kind: the same number when it plainly is one, else
// the default; a warning either way, once a key.

enum class Want { Int, Float, Text };

// The alternative held in `stored` sets the kind that is written, so `8.0f` and `8` are different
// cases although the numbers are equal.
struct KindCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    PrefValue stored;
    Want want;
    PrefValue expected;  // the default is -1, -1.0 or "d"
};

// Built on first use and shared by the tests, their index range and their names, so an index means
// the same case in each. The rows set the rule: text must be a whole number from end to end, so
// "8.0" passes while " 8" and "+8" do not; 3e9 is refused because the int range ends at
// 2147483647; and a number is not turned into text.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        {"FloatEightAsInt", 8.0f, Want::Int, 8},
        {"TextEightAsInt", std::string("8"), Want::Int, 8},
        {"TextEightPointZeroAsInt", std::string("8.0"), Want::Int, 8},
        {"NegativeTextAsInt", std::string("-2147483648"), Want::Int, INT_MIN},
        {"NegativeZeroAsInt", -0.0f, Want::Int, 0},
        {"FloatWithAFractionAsInt", 8.5f, Want::Int, -1},
        {"FloatPastTheRangeAsInt", 3e9f, Want::Int, -1},
        {"NaNAsInt", std::numeric_limits<float>::quiet_NaN(), Want::Int, -1},
        {"TextPastTheRangeAsInt", std::string("2147483648"), Want::Int, -1},
        {"WordAsInt", std::string("eight"), Want::Int, -1},
        {"SpacedTextAsInt", std::string(" 8"), Want::Int, -1},
        {"PlusTextAsInt", std::string("+8"), Want::Int, -1},
        {"EmptyTextAsInt", std::string(), Want::Int, -1},
        {"IntAsFloat", 3, Want::Float, 3.0f},
        {"TextAsFloat", std::string("0.5"), Want::Float, 0.5f},
        {"WordAsFloat", std::string("half"), Want::Float, -1.0f},
        {"IntAsText", 3, Want::Text, std::string("d")},
        {"FloatAsText", 0.5f, Want::Text, std::string("d")},
    };
    return cases;
}

// No conversion in the table yields one of these defaults, so a refused value cannot be mistaken
// for a converted one.
PrefValue ReadAs(PreferenceStore& s, Want want) {
    switch (want) {
        case Want::Int: return s.GetInt("CurrentLevel", -1);
        case Want::Float: return s.GetFloat("CurrentLevel", -1.0f);
        case Want::Text: return s.GetString("CurrentLevel", "d");
    }
    return {};
}

// `Browser` has no store class here: it is a MemoryStore filled with a value that went through the
// text form and back.
enum class Backend { Memory, Sqlite, Browser };

// The second parameter is an index into `KindCases()`, not the case itself.
class OtherKindTest : public ::testing::TestWithParam<std::tuple<Backend, size_t>> {};

TEST_P(OtherKindTest, ReadsTheSameNumberOrTheDefaultAndSaysSo) {
    const auto [backend, index] = GetParam();
    const KindCase& c = KindCases()[index];
    // Declared outside the branch that fills it, because `store` may point into it until the end
    // of the test.
    std::unique_ptr<test::TempStore> temp;
    MemoryStore memory;
    PreferenceStore* store = &memory;
    if (backend == Backend::Sqlite) {
        temp = std::make_unique<test::TempStore>();
        temp->store().Set("CurrentLevel", c.stored);
        temp->Reopen();  // read back from the file
        // Taken after the reopen, so it refers to the store that is open now.
        store = &temp->store();
    } else if (backend == Backend::Browser) {
        // What the browser store reads: the text it keeps, decoded.
        auto decoded = saved::Decode(saved::Encode(c.stored));
        ASSERT_TRUE(decoded.has_value());
        memory.Set("CurrentLevel", *decoded);
    } else {
        memory.Set("CurrentLevel", c.stored);
    }
    // Starts once the value is in place, so only the reads and the later set can add lines.
    LogCapture log;
    const PrefValue got = ReadAs(*store, c.want);
    // Compares the kind as well as the number: a float 8.0 returned for `Want::Int` would not
    // equal the int 8.
    EXPECT_EQ(got, c.expected);
    // Read again only to see that the warning is not repeated.
    ReadAs(*store, c.want);
    const std::vector<std::string> warnings = Lines(log, LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "one warning, however often it is read";
    EXPECT_EQ(warnings[0].find("saved value 'CurrentLevel' is "), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("read as"), std::string::npos) << warnings[0];
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Setting the key afresh ends the matter.
    store->SetInt("CurrentLevel", 4);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 4);
    EXPECT_EQ(Lines(log, LogLevel::Warning).size(), 1u);
}

// Three backends times 18 cases make 54 tests, with names such as `Sqlite_FloatEightAsInt`.
INSTANTIATE_TEST_SUITE_P(
    SavedValues, OtherKindTest,
    ::testing::Combine(::testing::Values(Backend::Memory, Backend::Sqlite, Backend::Browser),
                       ::testing::Range(size_t(0), KindCases().size())),
    [](const ::testing::TestParamInfo<OtherKindTest::ParamType>& info) {
        const Backend b = std::get<0>(info.param);
        return std::string(b == Backend::Memory ? "Memory_" : b == Backend::Sqlite ? "Sqlite_" : "Browser_") +
               KindCases()[std::get<1>(info.param)].name;
    });

// A row whose kind column and value disagree (not written by this game)
// keeps its value, and the game reads the same number.
TEST(SavedValuesSqlite, ARowOfAnotherKindReadsAsTheSameNumber) {
    test::TempStore temp;
    // The rows must exist first, since an UPDATE of a missing key changes nothing and still
    // reports success. SetInt also marks them as ints, which the SQL below leaves as it is.
    temp.store().SetInt("CurrentLevel", 0);
    temp.store().SetInt("RegularCurrency", 0);
    temp.store().SetInt("PDPhase", 0);
    temp.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(temp.path().c_str(), &db), SQLITE_OK);
    // Only `value` changes. 4294967296 is 2 to the 32nd, so cutting it to 32 bits would give 0;
    // the expected -1 tells a refusal from a wrap.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE prefs SET value = 8.0 WHERE key = 'CurrentLevel';"
                           "UPDATE prefs SET value = '120' WHERE key = 'RegularCurrency';"
                           "UPDATE prefs SET value = 4294967296 WHERE key = 'PDPhase';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Captures before the reopen, so that lines logged while the rows are loaded are counted too.
    LogCapture log;
    temp.Reopen();
    EXPECT_EQ(temp.store().GetInt("CurrentLevel", -1), 8);
    EXPECT_EQ(temp.store().GetInt("RegularCurrency", -1), 120);
    EXPECT_EQ(temp.store().GetInt("PDPhase", -1), -1) << "past the int range: refused, never wrapped";
    // One for each of the two converted values and one for the ignored row; reading the ignored
    // key adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(Has(log, LogLevel::Warning, "ignored 1 preference row(s) with unreadable values, first 'PDPhase'"));
}

// The issue's own case through the game: the level saved as the float 8.0
// is level 8, not a new game.
TEST(SavedValuesGame, ALevelSavedAsAFloatIsPlayedFromThatLevel) {
    test::TempStore temp;
    temp.store().SetFloat("CurrentLevel", 8.0f);
    temp.Close();
    GameOptions options = SmallStory(temp.dir());
    options.storePath = temp.path();
    LogCapture log;
    auto host = GameHost::Start(options);
    ASSERT_TRUE(host.ok()) << host.error().ToString();
    (*host)->engine().RunSeconds(1);
    GameplayWindow* hud = UIManager::Hud();
    ASSERT_TRUE(hud && hud->txtLevel.get());
    // The label shows the saved number itself, although the small story has just two levels.
    EXPECT_EQ(hud->txtLevel->text, "LVL 8");
    EXPECT_TRUE(Has(log, LogLevel::Warning, "saved value 'CurrentLevel' is the float 8, not a whole number; read as 8"));
}

// ---------------------------------------------------------------------------
// The browser's text form: numbers exactly as they are written, or refused
// as not ours (which reads as missing, with a warning naming the key).

TEST(SavedValuesText, NumbersMustBeWrittenExactlyAsTheStoreWritesThem) {
    struct Case {
        const char* text;
        std::optional<PrefValue> expected;
    };
    // The letter before the colon picks the kind, and for numbers the whole rest must match: a
    // trailing space, a hex form or "infinity" in place of "inf" is refused. After "s:" any text
    // is taken, even none. 0.100000001 is 0.1f in nine significant digits, which is enough to get
    // the same float back.
    const Case cases[] = {
        {"i:7", PrefValue(7)},
        {"i:-2147483648", PrefValue(INT_MIN)},
        {"i:0", PrefValue(0)},
        {"i: 7", std::nullopt},
        {"i:+3", std::nullopt},
        {"i:7 ", std::nullopt},
        {"i:", std::nullopt},
        {"i:-", std::nullopt},
        {"i:0x10", std::nullopt},
        {"i:1.5", std::nullopt},
        {"i:2147483648", std::nullopt},
        {"f:8", PrefValue(8.0f)},
        {"f:-1e+10", PrefValue(-1e10f)},
        {"f:0.100000001", PrefValue(0.1f)},
        {"f:inf", PrefValue(std::numeric_limits<float>::infinity())},
        {"f: 1", std::nullopt},
        {"f:+1", std::nullopt},
        {"f:1e", std::nullopt},
        {"f:", std::nullopt},
        {"f:0x1p3", std::nullopt},
        {"f:infinity", std::nullopt},
        {"s:8", PrefValue(std::string("8"))},
        {"s:", PrefValue(std::string())},
        {"x:1", std::nullopt},
        {"i7", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(saved::Decode(c.text), c.expected);
    }
    // Everything written reads back exactly.
    for (const PrefValue& v : {PrefValue(INT_MAX), PrefValue(-0.0f), PrefValue(std::numeric_limits<float>::max()),
                               PrefValue(std::numeric_limits<float>::denorm_min()), PrefValue(0.1f),
                               PrefValue(std::string("a:b\nc"))}) {
        const auto back = saved::Decode(saved::Encode(v));
        ASSERT_TRUE(back.has_value()) << saved::Encode(v);
        // -0.0f equals 0.0f, so the comparison below would pass with the sign lost; the sign bit
        // is compared separately.
        if (const float* f = std::get_if<float>(&v))
            EXPECT_EQ(std::signbit(*f), std::signbit(std::get<float>(*back))) << saved::Encode(v);
        EXPECT_EQ(*back, v) << saved::Encode(v);
    }
    // NaN is not equal to itself, so it cannot go through the loop above and is checked with
    // `isnan`.
    const auto nan = saved::Decode(saved::Encode(std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(nan && std::holds_alternative<float>(*nan));
    EXPECT_TRUE(std::isnan(std::get<float>(*nan)));
}

// ---------------------------------------------------------------------------
// A store path that is not a file of its own is refused before SQLite
// makes side files beside it; the game plays on from memory.

TEST(SavedValuesPaths, AStoreThatIsNotARegularFileIsRefusedWithNoSideFiles) {
    // Used for its directory; its own store is closed and plays no part below.
    test::TempStore temp;
    temp.Close();
    const std::string fifo = temp.dir() + "/fifo", socketPath = temp.dir() + "/socket";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // `sun_path` is a short fixed array, and a longer path would be cut to a different name. The
    // strict comparison leaves room for the closing zero.
    ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's file; nothing needs to listen on it.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    for (const std::string& path : {std::string("/dev/zero"), std::string("/dev/null"), fifo, socketPath}) {
        SCOPED_TRACE(path);
        // A journal beside a device could be there already from something else, so only one that
        // appears during the test counts as a failure.
        const bool hadJournal = fs::exists(path + "-journal");
        auto opened = SqliteStore::Open(path);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().ToString(),
                  path + ": not a regular file (a device, a pipe or a socket); saved progress needs a file of its own");
        // Starts after the plain `Open`, so the one expected error belongs to `OpenOrRecover`.
        // Where `Open` returns an error, `OpenOrRecover` logs it and hands back a working store.
        LogCapture log;
        auto store = SqliteStore::OpenOrRecover(path);
        ASSERT_NE(store, nullptr);
        const std::vector<std::string> errors = Lines(log, LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("preference store " + path + ": not a regular file"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("progress will NOT be saved"), std::string::npos) << errors[0];
        store->SetInt("CurrentLevel", 3);
        store->Flush();
        EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
        // Released before the files are looked for, so anything it leaves behind on closing is
        // seen as well.
        store.reset();
        for (const char* side : {"-journal", "-wal", "-shm"})
            if (!(hadJournal && std::string(side) == "-journal")) EXPECT_FALSE(fs::exists(path + side)) << side;
        // A path of this sort must not be set aside as a damaged store either: it stays where it
        // is.
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        // `ReadValues` is a separate way to the file and has to refuse it too, with its own
        // shorter message.
        auto values = SqliteStore::ReadValues(path);
        ASSERT_FALSE(values.ok());
        EXPECT_EQ(values.error().ToString(), path + ": not a regular file");
    }
    close(sock);
}

}  // namespace
}  // namespace mw
