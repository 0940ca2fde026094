// The attribution app token is a secret: a whole headless run of the story
// (the trace with every log line, the analytics events file and the saved
// store) never shows it, only its masked form.
#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/RunScript.h"
#include "platform/services/Attribution.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/ServicesConfig.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SecretsTest, AWholeRunNeverShowsTheAppToken) {
    std::string pattern = (fs::temp_directory_path() / "mw-secrets-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::string dir = pattern;
    const std::string token = "q7secretq7x9";
    std::ofstream(dir + "/services.json")
        << R"({"attribution": {"appToken": ")" << token
        << R"("}, "privacyLinks": ["https://a.example.invalid", "https://b.example.invalid", "https://c.example.invalid"]})";
    const std::string events = dir + "/events.jsonl", trace = dir + "/trace.jsonl", store = dir + "/progress.sqlite";

    int status = -1;
    // Our own attribution: the process's own starts only once, and an earlier
    // test in the same process may have started it already.
    LocalAttribution attribution;
    Attribution::Set(&attribution);
    {
        std::FILE* out = std::fopen(trace.c_str(), "w");
        ASSERT_TRUE(out);
        {
            RunTracer tracer(out, events);
            GameOptions game;
            game.contentDir = std::string(MW_SOURCE_DIR) + "/content";
            game.servicesConfig = dir + "/services.json";
            game.storePath = store;
            game.traceStore = true;
            auto host = GameHost::Start(game);
            ASSERT_TRUE(host.ok()) << host.error().ToString();
            auto steps = ParseRunScript(ReadBytes(std::string(MW_SOURCE_DIR) + "/scripts/demo-run.txt"), "demo");
            ASSERT_TRUE(steps.ok()) << steps.error().ToString();
            HeadlessRunOptions run;
            run.steps = *steps;
            run.seconds = 30;
            status = RunHeadless(**host, run);
        }
        std::fclose(out);
    }
    ServicesConfig::ResetCurrent();
    Attribution::Set(nullptr);
    EXPECT_EQ(status, 0);

    const std::string traced = ReadBytes(trace);
    EXPECT_NE(traced.find("\"kind\":\"analytics\""), std::string::npos) << "the run reached no analytics";
    EXPECT_NE(traced.find("****" + token.substr(10)), std::string::npos) << "attribution never started";
    for (const std::string& file : {trace, events, store, store + "-wal"}) {
        const std::string bytes = ReadBytes(file);
        EXPECT_EQ(bytes.find(token.substr(0, 10)), std::string::npos) << file << " shows the app token";
    }
    EXPECT_FALSE(ReadBytes(events).empty());
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace mw
