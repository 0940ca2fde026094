// Both analytics packages: the events file lines they write, and the
// publisher package's module start-up.
#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/JsonReader.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/EventFile.h"
#include "platform/services/LocalAnalyticsService.h"
#include "platform/services/LocalPublisherAnalytics.h"
#include "platform/services/MemoryEventLog.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed with its contents when the object goes.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "mw-analytics-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and it
        // creates the folder under the resulting unique name.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code does not throw for a file system error, which matters in
        // a destructor.
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty list, so the line counts in the tests also cover a
// missing file.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line that does not parse fails the test but returns a default Value, so the remaining checks
// still run and report.
Value Parse(const std::string& line) {
    auto v = ParseJson(line, "events.jsonl");
    EXPECT_TRUE(v.ok()) << line << (v.ok() ? "" : "\n" + v.error().ToString());
    return v.ok() ? *v : Value();
}

// The result points into v, so v must outlive it; callers keep the parsed event in a named
// variable. For a missing member the static default is returned, which keeps the reference valid
// after the failure is noted.
const Value& Member(const Value& v, const char* key) {
    static const Value none;
    const Value* m = v.Find(key);
    EXPECT_TRUE(m) << "no member " << key;
    return m ? *m : none;
}

// ---------------------------------------------------------------- events

class AnalyticsEventsTest : public ::testing::Test {
protected:
    // The current log is static and the tests point it at objects local to their bodies. Clearing
    // it here keeps later events from going to an object that no longer exists.
    void TearDown() override { EventLog::Set(nullptr); }

    Engine engine;
    TempDir dir;
    LocalPublisherAnalytics publisher;
    LocalAnalyticsService service;
};

TEST_F(AnalyticsEventsTest, EachCallAppendsOneLineToTheEventsFile) {
    // Folders are made on the first event; earlier lines are kept.
    std::string path = dir / "data/meanwhile/events.jsonl";
    EventFile file(path);
    EventLog::Set(&file);
    fs::create_directories(dir / "data/meanwhile");
    // The temporary stream closes at the end of this statement, so the older line is on disk
    // before the first event is appended.
    std::ofstream(path) << "{\"kind\":\"older\"}\n";

    publisher.LevelStart(5, 0);
    engine.Step();
    publisher.LevelComplete(5, 0);
    publisher.LevelFail(6, 2);
    publisher.CustomEvent("005_2_Run", false, false);
    // One of the caller's fields has the same name as a field the package writes itself; the
    // checks below find both, the caller's one level deeper under "data".
    publisher.CustomEvent("ua", true, true, {{"source", "ad"}, {"count", 3}, {"isCustom", "kept apart"}});
    service.DesignEvent("Pickup Chips");
    service.DesignEvent("007_Chips", 2.5);

    // The EventFile is still open for use here, so every event must have reached the disk during
    // its own call and not wait for the destructor.
    std::vector<std::string> lines = ReadLines(path);
    // The older line plus seven calls. It is an ASSERT because the code below indexes into the
    // list.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "{\"kind\":\"older\"}");

    struct Want {
        const char* kind;
        const char* name;
    };
    const Want want[] = {{"level_start", "5"}, {"level_complete", "5"}, {"level_fail", "6"}, {"custom", "005_2_Run"},
                         {"custom", "ua"},     {"design", "Pickup Chips"}, {"design", "007_Chips"}};
    std::vector<Value> events;
    for (size_t i = 0; i < std::size(want); ++i) {
        // Index i + 1 skips the older line.
        events.push_back(Parse(lines[i + 1]));
        EXPECT_EQ(Member(events[i], "kind").AsString(), want[i].kind) << i;
        EXPECT_EQ(Member(events[i], "name").AsString(), want[i].name) << i;
        const std::string& time = Member(events[i], "time").AsString();
        EXPECT_EQ(time.size(), 24u) << time;  // 2025-01-31T12:00:00.250Z
        EXPECT_EQ(time.back(), 'Z') << time;
    }
    // The first event was sent before the engine stepped and the second after one step.
    EXPECT_EQ(Member(events[0], "frame").AsNumber(), 0);
    EXPECT_EQ(Member(events[1], "frame").AsNumber(), 1);

    // References into events are kept from here on, which is valid because the vector no longer
    // grows.
    const Value& fail = Member(events[2], "fields");
    EXPECT_EQ(Member(fail, "level").AsNumber(), 6);
    EXPECT_EQ(Member(fail, "attempt").AsNumber(), 2);

    const Value& plain = Member(events[3], "fields");
    EXPECT_FALSE(Member(plain, "isUserAcquisition").AsBool());
    EXPECT_FALSE(Member(plain, "isCustom").AsBool());
    // Without caller fields the member is left out, not written as an empty object.
    EXPECT_EQ(plain.Find("data"), nullptr);

    const Value& ua = Member(events[4], "fields");
    EXPECT_TRUE(Member(ua, "isUserAcquisition").AsBool());
    EXPECT_TRUE(Member(ua, "isCustom").AsBool());  // the caller's field of the same name does not clash
    const Value& data = Member(ua, "data");
    EXPECT_EQ(Member(data, "source").AsString(), "ad");
    EXPECT_EQ(Member(data, "count").AsNumber(), 3);
    EXPECT_EQ(Member(data, "isCustom").AsString(), "kept apart");

    // A design event sent without a value has an empty "fields" object; the one sent with 2.5
    // carries it as "value".
    EXPECT_TRUE(Member(events[5], "fields").members().empty());
    EXPECT_DOUBLE_EQ(Member(Member(events[6], "fields"), "value").AsNumber(), 2.5);
}

TEST_F(AnalyticsEventsTest, NamesAndFieldsAreEscapedSoEveryLineParsesBack) {
    MemoryEventLog memory;
    EventLog::Set(&memory);
    struct Case {
        std::string name;
        std::string parsed;  // what a JSON reader gets back
    };
    // Quotes, backslashes, control characters and valid UTF-8 come back unchanged. Invalid UTF-8
    // comes back as U+FFFD (bytes ef bf bd), one for each bad byte: the cut sequence e2 82 gives
    // two, and so does the overlong c0 af.
    const Case cases[] = {
        {"say \"hi\"", "say \"hi\""},
        {"back\\slash/", "back\\slash/"},
        {"two\nlines\r\tand\x01\x1f", "two\nlines\r\tand\x01\x1f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"bad \xff byte, cut \xe2\x82", "bad \xef\xbf\xbd byte, cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
    };
    // The same text serves as event name, field key and field value, so all three places where a
    // string is written are covered.
    for (const Case& c : cases) publisher.CustomEvent(c.name, false, true, {{c.name, c.name}});
    // JSON has no way to write NaN, so it is stored as null, while 1e300 must survive as a number.
    publisher.CustomEvent("not a number", false, false, {{"nan", std::nan("")}, {"big", 1e300}});

    ASSERT_EQ(memory.lines().size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        Value v = Parse(memory.lines()[i]);
        EXPECT_EQ(Member(v, "name").AsString(), cases[i].parsed) << i;
        const Value& data = Member(Member(v, "fields"), "data");
        ASSERT_EQ(data.members().size(), 1u);
        EXPECT_EQ(data.members()[0].first, cases[i].parsed) << i;
        EXPECT_EQ(data.members()[0].second.AsString(), cases[i].parsed) << i;
    }
    Value numbers = Parse(memory.lines().back());
    const Value& data = Member(Member(numbers, "fields"), "data");
    EXPECT_TRUE(Member(data, "nan").IsNull());
    EXPECT_DOUBLE_EQ(Member(data, "big").AsNumber(), 1e300);
}

TEST_F(AnalyticsEventsTest, AnUnwritableFileWarnsOnceAndTheGameGoesOn) {
    // The folder the file should go in is a plain file.
    std::ofstream(dir / "blocker") << "x";
    // The path needs "blocker" to be a folder, so each write fails for as long as the plain file
    // stands there.
    EventFile file(dir / "blocker/events.jsonl");
    EventLog::Set(&file);
    LogCapture log;
    publisher.LevelStart(1, 0);
    service.DesignEvent("Pickup Chips");
    publisher.LevelFail(1, 0);
    // Three events failed in a row, yet there is one warning, and it names the path.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_NE(log.lines()[0].text.find(dir / "blocker/events.jsonl"), std::string::npos) << log.lines()[0].text;

    // Once it can be written, events are recorded again; a new failure warns again.
    fs::remove(dir / "blocker");
    publisher.LevelComplete(1, 0);
    // The folder was removed above, so this write also had to create it. The single line shows
    // that the three events that failed earlier are dropped, not written later.
    EXPECT_EQ(ReadLines(dir / "blocker/events.jsonl").size(), 1u);
    // "blocker" is now a folder with a file in it, which fs::remove would refuse to delete.
    fs::remove_all(dir / "blocker");
    std::ofstream(dir / "blocker") << "x";
    publisher.LevelStart(2, 0);
    // The count covers the whole test: one warning from the first run of failures and one from
    // this failure, because the successful write in between armed the warning again.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(AnalyticsEventsTest, ServiceInitialisesOnceAndRecordsEventsSentBeforeIt) {
    MemoryEventLog memory;
    EventLog::Set(&memory);
    LogCapture log;
    service.DesignEvent("Pickup Taser");  // inventory loading may come first
    EXPECT_FALSE(service.IsInitialised());
    service.Initialise();
    service.Initialise();
    EXPECT_TRUE(service.IsInitialised());
    // The line is the design event sent before initialisation; initialising adds no event.
    EXPECT_EQ(memory.lines().size(), 1u);
    // The second Initialise call logs nothing further.
    EXPECT_EQ(log.lines().size(), 1u);
}

// ---------------------------------------------------------------- modules

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class NamedSettings : public ModuleSettings {
public:
    explicit NamedSettings(std::string v) : value(std::move(v)) {}
    std::string_view Kind() const override { return "NamedSettings"; }
    std::string value;
};

// Writes every call the package makes into Calls() as "<name>.<call>".
class ScriptedModule : public AnalyticsModule {
public:
    // The settings text is built from the member name_, not from the parameter, which has been
    // moved from by then. This relies on name_ being declared before settings_, since members are
    // initialised in declaration order.
    ScriptedModule(std::string name, int priority, std::vector<std::string> links = {})
        : name_(std::move(name)), priority_(priority), links_(std::move(links)),
          settings_(std::make_shared<NamedSettings>(name_ + " defaults")) {}

    int Priority() const override { return priority_; }
    std::shared_ptr<ModuleSettings> GetSettings() const override {
        Note("settings");
        return settings_;
    }
    void ApplySettings(std::shared_ptr<ModuleSettings> s) override {
        Note("apply");
        // The kind is compared before the static cast, which checks nothing itself. Null or
        // settings of another kind leave the module with its defaults.
        if (s && s->Kind() == "NamedSettings") settings_ = std::static_pointer_cast<NamedSettings>(s);
    }
    std::vector<std::string> GetPrivacyLinks() const override {
        Note("links");
        return links_;
    }
    void OnPreInitialize(const ModuleContext&) override { Note("pre"); }
    void OnInitialize(const ModuleContext& c) override {
        Note("init");
        // Lets a test act in the middle of start-up, for example by adding another module.
        if (onInit) onInit(c);
    }
    void OnPostInitialize(const ModuleContext&) override { Note("post"); }
    bool IsInitialized() const override {
        Note("initialized?");
        return initialised;
    }

    // Not recorded in Calls(), so a test can read the setting without changing the list it checks.
    const std::string& setting() const { return settings_->value; }
    // Set to false to play a module whose start-up did not succeed.
    bool initialised = true;
    std::function<void(const ModuleContext&)> onInit;

private:
    void Note(const char* what) const { Calls().push_back(name_ + "." + what); }
    std::string name_;
    int priority_;
    std::vector<std::string> links_;
    std::shared_ptr<NamedSettings> settings_;
};

class AnalyticsModulesTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    LocalPublisherAnalytics package;
};

TEST_F(AnalyticsModulesTest, StartRunsTheStepsPhaseByPhaseInPriorityOrder) {
    // Added first but with the highest number, so it must come last: lower numbers run earlier.
    ScriptedModule late("late", 5, {"https://late.example.invalid/a"});
    ScriptedModule first("first", 0, {"https://first.example.invalid/a", "", "https://first.example.invalid/c"});
    ScriptedModule second("second", 0);  // same priority as first: kept in the order added
    package.AddModule(&late);
    package.AddModule(&first);
    package.AddModule(&second);
    package.AddModule(&first);  // twice: still one module
    package.StoreSettings(std::make_shared<NamedSettings>("stored"));
    EXPECT_TRUE(Calls().empty());  // nothing happens before the package starts

    LogCapture log;
    package.Start();
    EXPECT_TRUE(package.started());
    // Settings, apply and links run together for one module before the next has its turn. From
    // "pre" on, each phase finishes for all modules before the next phase begins, and the check
    // for success comes last.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "first.settings",     "first.apply",        "first.links",
                           "second.settings",    "second.apply",       "second.links",
                           "late.settings",      "late.apply",         "late.links",
                           "first.pre",          "second.pre",         "late.pre",
                           "first.init",         "second.init",        "late.init",
                           "first.post",         "second.post",        "late.post",
                           "first.initialized?", "second.initialized?", "late.initialized?"}));
    // The stored settings have the same kind as the module's own, so they replaced "first
    // defaults".
    EXPECT_EQ(first.setting(), "stored");
    // The links follow the order in which the modules start, not the order they were added, and
    // the empty link is left out.
    EXPECT_EQ(package.PrivacyLinks(),
              (std::vector<std::string>{"https://first.example.invalid/a", "https://first.example.invalid/c",
                                        "https://late.example.invalid/a"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    Calls().clear();
    package.Start();  // only the first start counts
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AnalyticsModulesTest, ModulesAddedLateOrRemovedAreHandled) {
    ScriptedModule a("a", 1);
    ScriptedModule b("b", 2);
    ScriptedModule joiner("joiner", 0);
    ScriptedModule gone("gone", 0);
    // This module will still go through start-up but report at the end that it is not initialised.
    b.initialised = false;
    // A module added during start-up is started in a second round.
    a.onInit = [&](const ModuleContext& c) { c.package.AddModule(&joiner); };
    package.AddModule(&a);
    package.AddModule(&gone);
    package.AddModule(&b);
    package.RemoveModule(&gone);
    {
        LogCapture log;
        package.Start();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);  // b did not initialise
    }
    // Joiner has the lowest number, yet it arrives while a is already initialising, so it gets a
    // full round of its own, exactly once.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "joiner.post"), 1);
    // The second round comes after the first, with its own check for success at the end.
    EXPECT_EQ(Calls().back(), "joiner.initialized?");
    // rfind with position 0 can match at the very start alone, so this is a prefix test: the
    // removed module must not have been called at all.
    for (const std::string& call : Calls()) EXPECT_NE(call.rfind("gone.", 0), 0u) << call;

    // After start, a new module starts at once.
    Calls().clear();
    ScriptedModule after("after", 9);
    package.AddModule(&after);
    // There is no "apply" here because no settings were stored for this package; the other steps
    // run inside AddModule, in the usual order.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"after.settings", "after.links", "after.pre", "after.init",
                                                 "after.post", "after.initialized?"}));
}

}  // namespace
}  // namespace mw
