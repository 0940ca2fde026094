// `meanwhile stats`: the figures of a small story whose every number is
// known, and the command's errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontends/tools/stats/StoryStats.h"
#include "platform/content/FileSource.h"
#include "tests/support/RunMeanwhile.h"

namespace mw::tools {
namespace {

const std::string kFixture = std::string(MW_SOURCE_DIR) + "/tests/fixtures/stats";

TEST(StatsTest, TheFixturesFiguresAreCountedFromItsScripts) {
    DiskFiles files;
    auto stats = StatsOfStory(files, kFixture);
    ASSERT_TRUE(stats) << stats.error().ToString();
    ASSERT_EQ(stats->levels.size(), 2u);
    ASSERT_EQ(stats->hubs.size(), 1u);

    const LevelStats& two = stats->levels[0];
    EXPECT_EQ(two.id, "level_01");
    EXPECT_EQ(two.title, "Two ways");
    // The level's text counts a line once, however many ways pass it. The two ways have 3 and 5
    // lines, but Intro is on both, so the level has 6 and not 8.
    EXPECT_EQ(two.text.lines, 6);
    EXPECT_EQ(two.text.words, 11);
    EXPECT_EQ(two.decisions, 1);
    EXPECT_EQ(two.wins, 2);
    EXPECT_EQ(two.losses, 0);
    EXPECT_EQ(two.shortest.lines, 3);
    EXPECT_EQ(two.shortest.states, (std::vector<std::string>{"Intro", "Short"}));
    EXPECT_EQ(two.longest.lines, 5);
    EXPECT_EQ(two.longest.states, (std::vector<std::string>{"Intro", "Long", "End"}));
    EXPECT_FALSE(two.cut);

    // The wrong option loses; the way through is the one that moves on.
    const LevelStats& dead = stats->levels[1];
    // The losing option is an ending but not a way through, so both the shortest and the longest
    // way here leave it out.
    EXPECT_EQ(dead.losses, 1);
    EXPECT_EQ(dead.nexts, 1);
    EXPECT_EQ(dead.shortest.states, (std::vector<std::string>{"Intro", "Go"}));
    EXPECT_EQ(dead.longest.lines, 1);

    EXPECT_EQ(stats->hubs[0].briefings, 2);
    EXPECT_EQ(stats->hubs[0].text.lines, 2);
    EXPECT_EQ(stats->hubs[0].text.words, 5);

    // The totals take in the hub: 10 lines are 6 and 2 from the levels and 2 from the hub. Endings
    // are wins, losses and nexts together, 2 + 1 + 1. The shortest and longest run add up the
    // levels' ways only, 3 + 1 and 5 + 1.
    EXPECT_EQ(stats->text.lines, 10);
    EXPECT_EQ(stats->text.words, 20);
    EXPECT_EQ(stats->decisions, 2);
    EXPECT_EQ(stats->endings, 4);
    EXPECT_EQ(stats->shortestLines, 4);
    EXPECT_EQ(stats->longestLines, 6);
}

TEST(StatsTest, ALinesTimeFollowsTheBalloonAtEachSpeedUnlessReadingTakesLonger) {
    // 100 characters, 1 word: typing is the longer. Slower types 4 times as slow, fast 3 at a step.
    const std::string longWord(100, 'a');
    auto t = LineSeconds(longWord);
    // The part that comes before the first character at each speed, so it stands in all five
    // figures.
    const double shown = 1.0 / 60 + 0.25;
    EXPECT_NEAR(t[0], shown + 100 * 0.04, 1e-9);
    EXPECT_NEAR(t[1], shown + 100 * 0.02, 1e-9);
    EXPECT_NEAR(t[2], shown + 100 * 0.01, 1e-9);
    // Three characters at a step: 33 steps show 99, and a 34th is needed for the last one.
    EXPECT_NEAR(t[3], shown + 34 * 0.01, 1e-9);
    EXPECT_NEAR(t[4], shown, 1e-9);  // shown at once, after the pop-up
    // Many short words: reading takes longer than typing at every speed.
    auto words = LineSeconds("a a a a a a a a a a a a a a a a a a a a");
    // The figure is the longer of the two times, not their sum. These 39 characters need at most
    // 1.56 s of typing after the pop-up, less than it takes to read 20 words.
    for (double s : words) EXPECT_NEAR(s, 20 * 60.0 / kWordsPerMinute, 1e-9);
}

TEST(StatsTest, TheCommandPrintsTheTableAndRefusesWhatItCannotRead) {
    auto ok = test::RunMeanwhile({"stats", "--content", kFixture});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("level_01"), std::string::npos);
    EXPECT_NE(ok.out.find("5 lines"), std::string::npos);
    EXPECT_NE(ok.out.find("police_department"), std::string::npos);

    auto json = test::RunMeanwhile({"stats", "--content", kFixture, "--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"longest\""), std::string::npos);

    test::ToolTempDir dir;
    std::filesystem::create_directories(dir.path() + "/scripts");
    // The unknown word stands on the fourth line, which is the "4:" looked for in the error below.
    std::ofstream(dir.path() + "/scripts/level_01.story") << "level level_01 \"Broken\"\nhero Vinnie\nstate Intro\nfrobnicate\n";
    auto broken = test::RunMeanwhile({"stats", "--content", dir.path()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("level_01.story"), std::string::npos) << broken.err;
    EXPECT_NE(broken.err.find("4:"), std::string::npos) << broken.err;

    // Status 2 is for a call that cannot be carried out, such as an unknown option or a folder
    // that is not there; a script that does not read gave 1.
    EXPECT_EQ(test::RunMeanwhile({"stats", "--frob"}).status, 2);
    EXPECT_EQ(test::RunMeanwhile({"stats", "--content", dir.path() + "/none"}).status, 2);
}

}  // namespace
}  // namespace mw::tools
