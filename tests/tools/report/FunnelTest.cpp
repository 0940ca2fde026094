/*
 * Writes a game's event log as text, one JSON object a line, and checks the level and choice
 * counts that BuildFunnel takes from it, then the table and the JSON report made from those
 * counts. One shared log, kEvents, feeds the first two tests, so a line added to it moves the
 * totals and the line numbers expected in both. The last test puts a short log on disk and goes
 * through ReadFunnel, where a missing file is an error and not an empty report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontends/tools/report/Funnel.h"
#include "platform/content/FileSource.h"
#include "platform/content/JsonReader.h"
#include "tests/support/TempStore.h"

namespace mw::tools {
namespace {

// Returns one whole line with its line end. The fields are pasted in as they stand, so a caller
// passes JSON members without the outer braces, and an empty string gives an empty object.
std::string Event(const std::string& kind, const std::string& name, const std::string& fields) {
    return R"({"time":"2026-01-31T12:00:00.250Z","frame":42,"kind":")" + kind + R"(","name":")" + name +
           R"(","fields":{)" + fields + "}}\n";
}
// The attempt stays 0 even when a level is tried again, so the retries expected below can come
// only from the order of the events.
std::string Level(const char* kind, int level) {
    return Event(kind, std::to_string(level), "\"level\":" + std::to_string(level) + ",\"attempt\":0");
}
// A name reads as level, decision and choice: "001_2_Chips" is the choice Chips at decision 2 of
// level 1. "Tutorial shown" lacks that form and is counted among the other events.
std::string Decision(const std::string& name) {
    return Event("custom", name, R"("isUserAcquisition":false,"isCustom":false)");
}

// Two players' worth of play: level 0 won at once; level 1 lost twice, then
// won; level 2 started, lost, and the game closed (the next session retries it).
const std::string kEvents =
    Level("level_start", 0) + Decision("000_1_Take the job") + Level("level_complete", 0) +
    Level("level_start", 1) + Decision("001_1_Run") + Level("level_fail", 1) +
    Level("level_start", 1) + Decision("001_1_Run") + Level("level_fail", 1) +
    "not json at all\n" +
    Level("level_start", 1) + Decision("001_1_Hide") + Decision("001_2_Chips") + Level("level_complete", 1) +
    Event("design", "Pickup Chips", "") + Decision("Tutorial shown") +
    Level("level_start", 2) + Decision("002_1_LockMinigameFail") + Level("level_fail", 2) +
    R"({"kind":"level_start","fields":{"level":"two"}})" "\n" +
    Level("level_start", 2) + Decision("002_1_LockMinigameWin") + Level("level_complete", 2) +
    Level("level_start", 0) + Decision("000_1_Refuse") + Level("level_fail", 0) +
    Decision("1000_3_Run") +
    R"({"time":"2026-01-31T12:00:09.000Z","frame":9,"kind":"level_st)";

TEST(FunnelTest, CountsEachLevelAndEachChoice) {
    Funnel f = BuildFunnel(kEvents, "events.jsonl");
    struct Row {
        int level, starts, completes, fails, retries;
    };
    // A start is a retry when the level was lost before it, not merely when it was started before.
    // Level 0 starts twice, but its first try was won, so it has 0 retries; level 1 starts three
    // times, twice after a loss, so it has 2.
    const Row expected[] = {
        {0, 2, 1, 1, 0},
        {1, 3, 1, 2, 2},
        {2, 2, 1, 1, 1},
    };
    // Level 1000 has a decision in the log but no start or end, so it gets no row here.
    ASSERT_EQ(f.levels.size(), std::size(expected));
    for (const Row& r : expected) {
        const LevelCounts& c = f.levels.at(r.level);
        EXPECT_EQ(c.starts, r.starts) << "level " << r.level;
        EXPECT_EQ(c.completes, r.completes) << "level " << r.level;
        EXPECT_EQ(c.fails, r.fails) << "level " << r.level;
        EXPECT_EQ(c.retries, r.retries) << "level " << r.level;
    }

    auto decisions = DecisionsInOrder(f);
    ASSERT_EQ(decisions.size(), 5u);
    EXPECT_EQ(decisions[0]->taken, (std::map<std::string, int>{{"Refuse", 1}, {"Take the job", 1}}));
    EXPECT_EQ(decisions[1]->taken, (std::map<std::string, int>{{"Hide", 1}, {"Run", 2}}));
    EXPECT_EQ(decisions[2]->decision, 2);
    EXPECT_EQ(decisions[3]->taken, (std::map<std::string, int>{{"LockMinigameFail", 1}, {"LockMinigameWin", 1}}));
    EXPECT_EQ(decisions[4]->level, 1000) << "levels past 999 keep their digits and their order";
    EXPECT_EQ(f.others, (std::map<std::string, int>{{"custom", 1}, {"design", 1}}));

    EXPECT_EQ(f.skipped, 2);
    EXPECT_EQ(f.cutOff, 1);
    EXPECT_EQ(f.lines, f.events + f.skipped + f.cutOff);
    ASSERT_EQ(f.problems.size(), 3u);
    EXPECT_EQ(f.problems[0].ToString().rfind("events.jsonl: line 10: not JSON (", 0), 0u) << f.problems[0].ToString();
    EXPECT_EQ(f.problems[1].ToString(),
              "events.jsonl: line 20: a level_start event without a whole number at fields.level");
    EXPECT_EQ(f.problems[2].ToString().rfind("events.jsonl: line 28: cut off (the game stopped while writing it): ", 0), 0u)
        << f.problems[2].ToString();
}

TEST(FunnelTest, TableAndJsonSayTheSame) {
    Funnel f = BuildFunnel(kEvents, "events.jsonl");
    const std::string table = FunnelTable(f);
    EXPECT_NE(table.find("events.jsonl: 25 events, 2 bad lines skipped, the last line cut off\n"), std::string::npos) << table;
    EXPECT_NE(table.find("level  starts  completes  fails  retries\n"
                         "    0       2          1      1        0\n"
                         "    1       3          1      2        2\n"),
              std::string::npos)
        << table;
    // The table puts the choice taken more often first, while the map in the funnel is in
    // alphabetical order and has Hide before Run.
    EXPECT_NE(table.find("    1         1  Run                   2\n"
                         "                 Hide                  1\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("\nother events: 1 custom, 1 design\n"), std::string::npos) << table;

    auto json = ParseJson(FunnelJson(f), "report.json");
    ASSERT_TRUE(json.ok()) << json.error().ToString();
    const Value& level1 = json->Find("levels")->items()[1];
    EXPECT_EQ(level1.Find("retries")->AsNumber(), 2);
    EXPECT_EQ(json->Find("decisions")->items()[1].Find("taken")->Find("Run")->AsNumber(), 2);
    EXPECT_EQ(json->Find("cutOff")->AsNumber(), 1);
    EXPECT_EQ(json->Find("problems")->items().size(), 3u);
}

TEST(FunnelTest, AFileEndingInAWholeLineHasNothingCutOffAndAMissingFileIsAnError) {
    test::TempStore dir;
    const std::string path = dir.dir() + "/events.jsonl";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before ReadFunnel opens it.
    std::ofstream(path) << Level("level_start", 4) << Level("level_complete", 4);
    DiskFiles disk;
    auto f = ReadFunnel(disk, path);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f->cutOff, 0);
    EXPECT_EQ(f->levels.at(4).completes, 1);

    auto missing = ReadFunnel(disk, dir.dir() + "/none.jsonl");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().ToString(), dir.dir() + "/none.jsonl: no such file");
}

}  // namespace
}  // namespace mw::tools
