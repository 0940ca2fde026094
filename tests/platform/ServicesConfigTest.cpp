// The services configuration, the attribution SDK's default backend, and a
// scripted session that checks the app token never leaks.
#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp, setenv

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/FileSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/services/AttributionHost.h"
#include "platform/services/EventLog.h"
#include "platform/services/LocalAnalyticsService.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalPublisherAnalytics.h"
#include "platform/services/LocalReviewService.h"
#include "platform/services/MemoryEventLog.h"
#include "platform/services/ServicesConfig.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// Checks how the services configuration is parsed, reported and cached, how the attribution SDK
// starts and logs, and what a whole session writes down. The config tests feed JSON text to
// ServicesConfig and compare the result and the captured log with tables. The session fixture
// installs local backends at the static access points, writes a config into a temporary folder,
// names it in an environment variable and plays a short game. It then searches the log and the
// events file for the token. ResetCurrent follows each change of that variable, so that Current()
// reads the new file.
class TempDir {
public:
    // mkdtemp overwrites the trailing X characters in place and returns the same buffer, so the
    // pattern has to be a writable string; path_ takes its own copy.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "mw-services-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload keeps remove_all from throwing out of the destructor; a folder
        // that can't be removed is left behind silently.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Only joins the text; neither the file nor a folder on the way to it is created.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A bare JSON member without braces, so that Config can splice it in and tests can append further
// members after it.
const char* kLinks = R"("privacyLinks": ["https://a.example.invalid", "https://b.example.invalid", "https://c.example.invalid"])";

// Both arguments are raw JSON text, not values to be quoted: Config("true") gives an object whose
// attribution is the boolean true. rest must hold at least one member and no leading comma,
// because the comma is added here.
std::string Config(const std::string& attribution, const std::string& rest = kLinks) {
    return "{\"attribution\": " + attribution + ", " + rest + "}";
}

// ---------------------------------------------------------------- config

TEST(ConfigTest, TheShippedFileLoadsWithoutComplaint) {
    // Has to exist before Load runs, or the lines written during loading would be missed.
    LogCapture log;
    ServicesConfig c = ServicesConfig::Load(DiskFiles(), std::string(MW_SOURCE_DIR) + "/config/services.json");
    // The streamed message is evaluated only when the check fails, so lines()[0] is never read
    // from an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    EXPECT_EQ(c.attributionAppToken.size(), 12u);
    // The shipped links have to stay placeholders: a real address put into the file fails here.
    for (const std::string& link : c.privacyLinks) EXPECT_NE(link.find("example.invalid"), std::string::npos);
}

TEST(ConfigTest, EveryProblemNamesTheFileAndPathAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        // Text to look for in each error line, in the order the errors are logged; the number of
        // errors must match too. An empty string is found in any line, so "missing file" only asks
        // for one error that names the file.
        std::vector<std::string> errorsAt;
        size_t warnings;
        bool token;
        // A bad or absent link leaves its slot empty and the others don't move up: "x", 5, "z"
        // becomes "x", "", "z".
        std::vector<std::string> links;
    };
    const std::vector<std::string> all = {"https://a.example.invalid", "https://b.example.invalid",
                                          "https://c.example.invalid"};
    const std::vector<std::string> none = {"", "", ""};
    // A misspelt key counts twice: "apptoken" is an unknown member, which gives the one warning,
    // and appToken is then missing, which gives the error. The numeric token has twelve digits, so
    // it shows that the type is checked and not just the length.
    const Case cases[] = {
        {"good", Config(R"({"appToken": "abcdefgh1234"})"), {}, 0, true, all},
        {"missing file", "", {""}, 0, false, none},
        {"syntax", "{\"attribution\": {", {"line 1"}, 0, false, none},
        {"not an object", "[1]", {"/: expected an object"}, 0, false, none},
        {"no token", Config("{}"), {"/attribution/appToken: missing"}, 0, false, all},
        {"token typo", Config(R"({"apptoken": "abcdefgh1234"})"), {"/attribution/appToken: missing"}, 1, false, all},
        {"token shape", Config(R"({"appToken": "ABCDEFGH1234"})"), {"/attribution/appToken: expected 12"}, 0, false, all},
        {"token number", Config(R"({"appToken": 123456789012})"), {"/attribution/appToken: expected a string"}, 0,
         false, all},
        {"attribution not an object", Config("true"), {"/attribution: expected an object"}, 0, false, all},
        {"two links", Config(R"({"appToken": "abcdefgh1234"})", R"("privacyLinks": ["x", "y"])"),
         {"/privacyLinks: expected 3 links, found 2"}, 0, true, {"x", "y", ""}},
        {"link not a string", Config(R"({"appToken": "abcdefgh1234"})", R"("privacyLinks": ["x", 5, "z"])"),
         {"/privacyLinks/1: expected a string"}, 0, true, {"x", "", "z"}},
        {"no links", R"({"attribution": {"appToken": "abcdefgh1234"}})", {"/privacyLinks: missing"}, 0, true, none},
        {"unknown member", Config(R"({"appToken": "abcdefgh1234"})", std::string(kLinks) + R"(, "extra": 1)"), {}, 1,
         true, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        // An empty text means that the file is not added at all, so this table covers a missing
        // file but not an empty one.
        if (!c.text.empty()) files.Add("cfg/services.json", c.text);
        LogCapture log;
        ServicesConfig config = ServicesConfig::Load(files, "cfg/services.json");
        // Must be an ASSERT: the loop below indexes errorsAt once for each error line, and a
        // surplus error would read past its end.
        ASSERT_EQ(log.Count(LogLevel::Error), c.errorsAt.size());
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        size_t e = 0;
        for (const LogLine& l : log.lines()) {
            // Holds for warnings as well as errors, so a reader of the log can tell which file to
            // open.
            EXPECT_NE(l.text.find("cfg/services.json"), std::string::npos) << l.text;
            if (l.level == LogLevel::Error) {
                EXPECT_NE(l.text.find(c.errorsAt[e++]), std::string::npos) << l.text;
            }
        }
        EXPECT_EQ(config.attributionAppToken.empty(), !c.token);
        // Copied into a vector to compare with the table; this checks the number of slots as well
        // as their contents.
        EXPECT_EQ(std::vector<std::string>(config.privacyLinks.begin(), config.privacyLinks.end()), c.links);
    }
}

TEST(ConfigTest, TheEventsFileIsTakenFromTheConfigFolderOrDefaults) {
    // Shared by all the parse calls below and never cleared. The empty check therefore covers the
    // first three calls together, and the later count of one relies on it.
    std::vector<Error> problems, warnings;
    auto parse = [&](const std::string& analytics) {
        return ServicesConfig::Parse(Config(R"({"appToken": "abcdefgh1234"})", std::string(kLinks) + analytics),
                                     "/games/mw/config/services.json", problems, warnings);
    };
    // A relative path is resolved against the folder of the config file, not the working
    // directory; an absolute one is kept, and an empty one means the default.
    EXPECT_EQ(parse(R"(, "analytics": {"eventsFile": "logs/e.jsonl"})").EventsPath(),
              "/games/mw/config/logs/e.jsonl");
    EXPECT_EQ(parse(R"(, "analytics": {"eventsFile": "/var/e.jsonl"})").EventsPath(), "/var/e.jsonl");
    EXPECT_EQ(parse(R"(, "analytics": {"eventsFile": ""})").EventsPath(), DefaultEventsPath());
    EXPECT_TRUE(problems.empty());
    // Only the reported problem matters here, so the returned config is dropped.
    parse(R"(, "analytics": {"eventsFile": 3})");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].where, "/analytics/eventsFile");
}

TEST(ConfigTest, TheEnvironmentVariableNamesTheFile) {
    TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(dir / "mine.json") << Config(R"({"appToken": "zzzzzzzz0000"})");
    setenv("MEANWHILE_SERVICES_CONFIG", (dir / "mine.json").c_str(), 1);
    ServicesConfig::ResetCurrent();
    EXPECT_EQ(ServicesConfig::DefaultPath(), dir / "mine.json");
    EXPECT_EQ(ServicesConfig::Current().attributionAppToken, "zzzzzzzz0000");
    // The environment belongs to the whole process; without this and the reset, later tests would
    // still see the temporary file, which is deleted when dir goes.
    unsetenv("MEANWHILE_SERVICES_CONFIG");
    ServicesConfig::ResetCurrent();
    EXPECT_EQ(ServicesConfig::DefaultPath(), "config/services.json");
}

// The mask has four stars whatever the length, so it doesn't give the length away. Seven
// characters show nothing and twelve show the last two; where between them the change comes is not
// fixed here.
TEST(ConfigTest, MaskingShowsAtMostTheLastTwoCharacters) {
    EXPECT_EQ(MaskSecret(""), "(none)");
    EXPECT_EQ(MaskSecret("abc1234"), "****");
    EXPECT_EQ(MaskSecret("zq7rk2m9xw4t"), "****4t");
}

// ---------------------------------------------------------------- attribution

TEST(AttributionTest, StartsOnceWithAToken_LoggingAtItsLevel) {
    struct Case {
        const char* name;
        std::string token;
        AttributionLogLevel level;
        // Suppress takes effect only together with this flag. Without it the start is still
        // logged, as the "suppress not allowed" row expects with its one info line.
        bool allowSuppress;
        bool started;
        size_t infos, warnings;
    };
    const Case cases[] = {
        {"info", "abcdefgh1234", AttributionLogLevel::Info, true, true, 1, 0},
        {"no token", "", AttributionLogLevel::Info, true, false, 0, 1},
        {"suppressed", "abcdefgh1234", AttributionLogLevel::Suppress, true, true, 0, 0},
        {"suppress not allowed", "abcdefgh1234", AttributionLogLevel::Suppress, false, true, 1, 0},
        {"errors only", "abcdefgh1234", AttributionLogLevel::Error, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh instance for each row, because one that has started refuses a second start.
        LocalAttribution sdk;
        AttributionConfig config(c.token, AttributionEnvironment::Production, c.allowSuppress);
        config.logLevel = c.level;
        config.sendInBackground = true;
        LogCapture log;
        sdk.Start(config);
        EXPECT_EQ(sdk.IsStarted(), c.started);
        EXPECT_EQ(log.Count(LogLevel::Info), c.infos);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    }

    LocalAttribution sdk;
    // Log level and background sending are left at their defaults, which the expected log line
    // below spells out.
    AttributionConfig config("abcdefgh1234", AttributionEnvironment::Sandbox);
    LogCapture log;
    sdk.Start(config);
    // Differs from the first config in both token and environment, so a second start that replaced
    // the first would show.
    AttributionConfig other("zzzzzzzz9999", AttributionEnvironment::Production);
    sdk.Start(other);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);  // the second start is refused
    EXPECT_EQ(sdk.config()->environment, AttributionEnvironment::Sandbox);
    EXPECT_EQ(log.lines()[0].text,
              "attribution: started (app token ****34, environment sandbox, log level info, background sending off)");
}

// ---------------------------------------------------------------- session

const char* kToken = "zq7rk2m9xw4t";

// The game's analytics module, as the game is expected to write it.
class GameModule : public AnalyticsModule {
public:
    int Priority() const override { return 0; }
    std::shared_ptr<ModuleSettings> GetSettings() const override { return nullptr; }
    void ApplySettings(std::shared_ptr<ModuleSettings>) override {}
    // Reads the current config at each call and returns copies, so the links depend on which file
    // was loaded last.
    std::vector<std::string> GetPrivacyLinks() const override {
        const auto& links = ServicesConfig::Current().privacyLinks;
        return {links.begin(), links.end()};
    }
    void OnPreInitialize(const ModuleContext&) override {}
    // The session starts the analytics service nowhere else, so a service that reports itself
    // initialised proves that the package ran this module.
    void OnInitialize(const ModuleContext&) override { AnalyticsService::Get().Initialise(); }
    void OnPostInitialize(const ModuleContext&) override {}
    bool IsInitialized() const override { return true; }
};

class ServicesSessionTest : public ::testing::Test {
protected:
    // The access points are given the addresses of fixture members, so TearDown has to clear them
    // before those members are destroyed.
    void SetUp() override {
        PublisherAnalytics::Set(&publisher);
        AnalyticsService::Set(&service);
        Attribution::Set(&attribution);
        ReviewService::Set(&review);
    }
    void TearDown() override {
        PublisherAnalytics::Set(nullptr);
        AnalyticsService::Set(nullptr);
        Attribution::Set(nullptr);
        ReviewService::Set(nullptr);
        // SetUp doesn't install an event log, but a test may put in its own, so it is cleared here
        // too.
        EventLog::Set(nullptr);
        unsetenv("MEANWHILE_SERVICES_CONFIG");
        ServicesConfig::ResetCurrent();
    }

    // Config, package start-up, attribution before the first frame, a few
    // events and a review request, all through the access points.
    void Play(const std::string& configText) {
        std::ofstream(dir / "services.json") << configText;
        setenv("MEANWHILE_SERVICES_CONFIG", (dir / "services.json").c_str(), 1);
        // Play may run several times in one test; without this the config of the previous round
        // would still be in use.
        ServicesConfig::ResetCurrent();
        Engine engine;
        GameModule module;
        PublisherAnalytics::Get().AddModule(&module);
        PublisherAnalytics::Get().Start();

        // After a broken config this token is empty, and Start then refuses to run.
        AttributionConfig config(ServicesConfig::Current().attributionAppToken, AttributionEnvironment::Production,
                                 true);
        config.logLevel = AttributionLogLevel::Info;
        config.sendInBackground = true;
        engine.scene().CreateObject("Attribution")->AddComponent<AttributionHost>();
        Attribution::Get().Start(config);

        engine.Step();
        PublisherAnalytics::Get().LevelStart(2, 0);
        AnalyticsService::Get().DesignEvent("Pickup Chips");
        PublisherAnalytics::Get().CustomEvent("002_1_Run", false, false);
        auto request = ReviewService::Get().RequestReviewFlow();
        // The request completes in a later frame, so the engine has to run before GetResult has
        // anything to hand to the launch.
        engine.RunUntil([&] { return request->IsDone(); }, 10);
        ReviewService::Get().LaunchReviewFlow(request->GetResult());
        engine.RunFrames(3);
        PublisherAnalytics::Get().LevelComplete(2, 0);
        // Has to come before RemoveModule, since the links are supplied by the module.
        links = PublisherAnalytics::Get().PrivacyLinks();
        // The module is a local while the publisher outlives this call and is used again by the
        // next Play.
        PublisherAnalytics::Get().RemoveModule(&module);
    }

    // Joins the captured log and the events file into one text to search. If the file doesn't
    // exist the stream yields nothing, and only the log lines remain.
    std::string Everything() const {
        std::string all;
        for (const LogLine& l : log.lines()) all += l.text + "\n";
        // Must match the eventsFile the test writes into its config, which is relative to the same
        // folder.
        std::ifstream in(dir / "events/events.jsonl");
        std::stringstream ss;
        ss << in.rdbuf();
        return all + ss.str();
    }

    // Members are destroyed in reverse order, so the folder and the log capture outlive the
    // backends declared after them.
    TempDir dir;
    LogCapture log;
    std::vector<std::string> links;  // as the package read them
    LocalPublisherAnalytics publisher;
    LocalAnalyticsService service;
    LocalAttribution attribution;
    LocalReviewService review;
};

TEST_F(ServicesSessionTest, TheTokenReachesTheSdkButNoLogLineOrEvent) {
    Play(Config("{\"appToken\": \"" + std::string(kToken) + "\"}",
                std::string(kLinks) + R"(, "analytics": {"eventsFile": "events/events.jsonl"})"));
    // An ASSERT, because config() is dereferenced next.
    ASSERT_TRUE(attribution.IsStarted());
    EXPECT_EQ(attribution.config()->appToken, kToken);
    EXPECT_TRUE(attribution.config()->sendInBackground);
    EXPECT_EQ(links, (std::vector<std::string>{"https://a.example.invalid", "https://b.example.invalid",
                                               "https://c.example.invalid"}));
    EXPECT_TRUE(service.IsInitialised());
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);

    std::string all = Everything();
    // This and the next check show that the log and the events file really were collected; without
    // them the search for the token could pass on an empty text.
    EXPECT_NE(all.find("app token ****4t"), std::string::npos) << all;
    EXPECT_NE(all.find("\"level_complete\""), std::string::npos) << all;
    EXPECT_EQ(all.find(kToken), std::string::npos) << all;
}

TEST_F(ServicesSessionTest, BrokenConfigsDoNotEchoTheToken) {
    MemoryEventLog memory;  // a broken config names no events file: keep the default one out of it
    EventLog::Set(&memory);
    const std::string token = kToken;
    // The parser stops at three different points: just after the token, inside the string that
    // holds it, and, with valid JSON, at the shape check, where the extra X makes thirteen
    // characters.
    const std::string broken[] = {
        "{\"attribution\": {\"appToken\": \"" + token + "\" \"oops\": 1}}",  // syntax error right after it
        "{\"attribution\": {\"appToken\": \"" + token + "}}",                // unterminated string
        Config("{\"appToken\": \"" + token + "X\"}"),                        // wrong shape
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // Log and memory outlive each round, so they are emptied to tie a finding to its own
        // config.
        log.Clear();
        memory.Clear();
        // Replaces the fixture's backend for this round, so IsStarted can't be left over from an
        // earlier one.
        LocalAttribution sdk;
        Attribution::Set(&sdk);
        Play(text);
        EXPECT_FALSE(sdk.IsStarted());
        EXPECT_GE(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 1u);
        std::string all = Everything();
        for (const std::string& line : memory.lines()) all += line + "\n";
        // The token is searched for as a substring, so an echo of the longer, misshapen value
        // would be found as well.
        EXPECT_EQ(all.find(token), std::string::npos) << all;
    }
}

}  // namespace
}  // namespace mw
