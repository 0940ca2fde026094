// A first scene written as a script, in the form a new writer would write it
// (two characters talking, a pickup dragged onto the hero, a background
// change, a decision that wins or loses), played as the story's first level.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/RunScript.h"
#include "platform/content/JsonReader.h"
#include "tests/support/TempStore.h"
#include "ui/DialogueBoxUI.h"

namespace mw::test {
namespace {

namespace fs = std::filesystem;

// A printf format, not a finished script: Play puts the chosen option in place of %d, so option 1
// makes the decision line read tap-object Option1. A literal percent sign added here would have to
// be doubled.
const char* kPlay = R"(wait 0.5
wait 1.6
tap 100 700
wait 1.6
tap 100 700
wait 1.6
tap 100 700
wait 0.8
tap-object Dove
wait 2.4
tap 100 700
wait 0.5
drag 105 1830 300 1280 0.6
wait 2.4
tap 100 700
wait 1.6
tap 100 700
wait 1.6
tap 100 700
wait 1.0
tap-object Option%d
wait 1.6
tap 100 700
wait 4
)";

// Swaps the first level in a temporary copy of the content, so the source tree stays untouched.
class FirstSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A static flag outlives a test, so it is cleared before the host starts.
        DialogueBoxUI::isTyping = false;
        // The story's content with the script in place of its first level.
        dir_ = fs::temp_directory_path() / ("mw-first-scene-" + std::to_string(::getpid()));
        // The process id keeps parallel runs apart. A leftover directory under a reused id has to
        // go first, because the copy below does not overwrite and would throw on files already
        // there.
        fs::remove_all(dir_);
        fs::copy(fs::path(MW_SOURCE_DIR) / "content", dir_, fs::copy_options::recursive);
        // Removing a path that does not exist returns false without throwing, so the list may name
        // forms the level does not use.
        for (const char* old : {"levels/level_01.json", "story/level_01.json", "scripts/level_01.story"})
            fs::remove(dir_ / old);
        fs::create_directories(dir_ / "scripts");
        fs::copy_file(fs::path(MW_SOURCE_DIR) / "tests/fixtures/first-scene/level_01.story", dir_ / "scripts/level_01.story");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays the script to its end with one decision and returns the trace as parsed records. A
    // host that does not start, or a script that does not parse, fails the test and yields an
    // empty trace.
    std::vector<Value> Play(int option) {
        std::vector<Value> trace;
        TempStore store;  // a fresh player each time
        // Closed here so that the host opens the file itself through storePath.
        store.Close();
        std::FILE* out = std::tmpfile();
        {
            // The inner block destroys the host and then the tracer before the file is rewound, so
            // nothing is still writing when it is read back.
            RunTracer tracer(out, "");
            GameOptions game;
            game.contentDir = dir_.string();
            game.storePath = store.path();
            auto host = GameHost::Start(game);
            EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().ToString());
            if (!host.ok()) return trace;
            char script[2048];
            std::snprintf(script, sizeof script, kPlay, option);
            auto steps = ParseRunScript(script, "script");
            EXPECT_TRUE(steps.ok()) << (steps.ok() ? "" : steps.error().ToString());
            if (!steps.ok()) return trace;
            HeadlessRunOptions options;
            options.steps = *steps;
            options.seconds = 40;
            RunHeadless(**host, options);
        }
        std::rewind(out);
        // One record per line: a line over 8191 characters would arrive in pieces, and what does
        // not parse is skipped.
        char buf[8192];
        while (std::fgets(buf, sizeof buf, out))
            if (auto v = ParseJson(buf, "trace"); v.ok()) trace.push_back(std::move(*v));
        std::fclose(out);
        return trace;
    }

    // Collects, in trace order, the string under key from records of one kind. Records must carry
    // "kind"; those without a string under key are left out.
    static std::vector<std::string> Of(const std::vector<Value>& trace, const std::string& kind, const char* key) {
        std::vector<std::string> out;
        for (const Value& v : trace)
            if (v.Find("kind")->AsString() == kind)
                if (const Value* f = v.Find(key); f && f->IsString()) out.push_back(f->AsString());
        return out;
    }

    fs::path dir_;
};

TEST_F(FirstSceneTest, TheScriptPlaysAsTheFirstLevelAndItsPicturesWinOrLose) {
    auto won = Play(0);
    const std::vector<std::string> lines = Of(won, "line", "text");
    const std::vector<std::string> expected = {
        "You again. Buying or loitering?", "Browsing. Professionally.", "Then browse that dove off my shelf.",
        "Got it. Now, to show it off.",    "It likes you. Strange.",    "Out here, a dove is worth more.",
        "Sell it, or set it free?",        "Fly, little buddy."};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Of(won, "line", "speaker").front(), "Gus");
    const auto results = Of(won, "result", "text");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], "You won. NICE JOB! You earned 10.");

    auto lost = Play(1);
    const auto lostLines = Of(lost, "line", "text");
    ASSERT_FALSE(lostLines.empty());
    EXPECT_EQ(lostLines.back(), "Selling doves? I'm calling the cops.");
    const auto lostResult = Of(lost, "result", "text");
    ASSERT_EQ(lostResult.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(lostResult[0].rfind("You lost", 0), 0u) << lostResult[0];
}

}  // namespace
}  // namespace mw::test
