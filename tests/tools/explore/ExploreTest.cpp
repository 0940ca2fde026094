// The story explorer over small content folders that each hold one fault
// (tests/fixtures/explore/<fault>/ on top of the shared scene in base/), and
// over the story in content/.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontends/tools/ToolCommands.h"
#include "frontends/tools/explore/ExploreReport.h"
#include "frontends/tools/explore/Explorer.h"
#include "frontends/tools/explore/SavedValues.h"
#include "platform/content/Content.h"
#include "platform/content/JsonReader.h"
#include "tests/support/TempStore.h"

namespace mw::explore {
namespace {

// Read from the source tree, so the tests don't depend on the working directory. Expected file
// names are built from the same prefix, and Portable() strips it from report text.
const std::string kFixtures = std::string(MW_SOURCE_DIR) + "/tests/fixtures/explore";

// A fault's folder read as one content folder together with the shared base.
class FixtureFiles : public FileSource {
public:
    Result<std::string> Read(const std::string& path) const override { return disk_.Read(path); }
    // Lists the fault's files first, then those of the base it doesn't replace. The paths keep
    // their real place on disk, which is why Read and Exists can pass them straight through and
    // findings name the actual file. The whole base is listed whatever dir is, so dir has to be
    // the fault's root folder.
    Result<std::vector<std::string>> List(const std::string& dir, const std::string& suffix) const override {
        auto own = disk_.List(dir, suffix);
        if (!own) return own;
        const std::string baseDir = kFixtures + "/base";
        auto base = disk_.List(baseDir, suffix);
        if (!base) return base;
        // A file of the fault's own (its scene) stands in for the base's.
        for (const std::string& b : *base)
            if (!disk_.Exists(dir + b.substr(baseDir.size()))) own->push_back(b);
        // To compare, the base prefix is cut off and the rest put after dir:
        // base/levels/level.json is left out when stall/levels/level.json exists.
        return own;
    }
    bool Exists(const std::string& path) const override { return disk_.Exists(path); }

private:
    DiskFiles disk_;
};

// Returns null after recording a test failure, so callers must check. The error is read only when
// loading failed, as a successful result has none to show.
std::unique_ptr<Content> LoadFixture(const std::string& fault) {
    FixtureFiles files;
    auto content = Content::Load(files, kFixtures + "/" + fault);
    EXPECT_TRUE(content.ok()) << (content.ok() ? "" : content.error().ToString());
    return content.ok() ? std::move(*content) : nullptr;
}

// Explores level 0 alone, whatever levels the caller's options name; the other options are kept. A
// failed load gives an empty result, which the callers' check for exactly one level then catches.
// The content is freed on return, so tests may use only what the result itself holds.
ExploreResult ExploreFixture(const std::string& fault, ExploreOptions options = {}) {
    auto content = LoadFixture(fault);
    if (!content) return {};
    options.levels = {0};
    return Explore(*content, options);
}

std::string Story(const std::string& fault) { return kFixtures + "/" + fault + "/story/story.json"; }

// Compares the kind alone, so it says nothing about how many endings of that kind there are or
// which path led to them.
bool HasEnding(const LevelReport& l, const std::string& kind) {
    for (const Ending& e : l.endings)
        if (e.kind == kind) return true;
    return false;
}

// Pairs a fixture folder with the checks for its one level. An ASSERT that fails inside check
// leaves only that function, so the shared checks after it and the remaining faults still run.
struct FaultCase {
    const char* fault;
    std::function<void(const LevelReport&)> check;
};

// Each fixture is explored in full, and its findings must name the story file, the JSON pointer of
// the beat in play and the choices that led there. Both pointers and options count from 0, so
// "option 1" is the second choice.
TEST(ExploreTest, EachFaultIsReportedWithItsFileAndPath) {
    const FaultCase cases[] = {
        {"stall",
         [](const LevelReport& l) {
             // Stops here unless there is exactly one stall, since the next line indexes the list.
             ASSERT_EQ(l.stalls.size(), 1u);
             const Finding& s = l.stalls[0];
             EXPECT_NE(s.message.find("waits for an event"), std::string::npos) << s.message;
             // The beat in play while it waits: fx/b, the third record.
             EXPECT_EQ(s.place.file, Story("stall"));
             EXPECT_EQ(s.place.where, "/records/2");
             EXPECT_EQ(s.path, (std::vector<std::string>{"option 1 \"Wait outside\""}));
             EXPECT_TRUE(HasEnding(l, "won"));  // the other branch still wins
         }},
        {"dead_button",
         [](const LevelReport& l) {
             ASSERT_EQ(l.stalls.size(), 1u);
             const Finding& s = l.stalls[0];
             // Here something is offered, unlike in the stall case, but tapping the Bell changes
             // nothing. The message has to list what was tried.
             EXPECT_NE(s.message.find("none of the offered actions moves it on (tried: tap button Bell)"),
                       std::string::npos)
                 << s.message;
             EXPECT_EQ(s.place.file, Story("dead_button"));
             EXPECT_EQ(s.place.where, "/records/2");
             EXPECT_EQ(s.path, (std::vector<std::string>{"option 1 \"Wait outside\""}));
         }},
        {"unreachable_beat",
         [](const LevelReport& l) {
             ASSERT_EQ(l.beatsNeverReached.size(), 1u);
             EXPECT_EQ(l.beatsNeverReached[0].id, "fx/chips");
             EXPECT_EQ(l.beatsNeverReached[0].place.file, Story("unreachable_beat"));
             EXPECT_EQ(l.beatsNeverReached[0].place.where, "/records/3");
             // One unreached line sits inside a beat that is otherwise played, the other in the
             // beat nobody reaches. With the 4 lines reached they make up the 6 that the JSON
             // report gives as the total.
             ASSERT_EQ(l.linesNeverReached.size(), 2u);
             EXPECT_EQ(l.linesNeverReached[0].text, "Nobody hears this line.");
             EXPECT_EQ(l.linesNeverReached[0].place.where, "/records/0/dialogues/2");
             EXPECT_EQ(l.linesNeverReached[1].text, "Chips for everyone!");
             EXPECT_EQ(l.linesNeverReached[1].place.where, "/records/3/dialogues/2");
             EXPECT_EQ(l.linesReached, 4);
             EXPECT_TRUE(l.stalls.empty());
             EXPECT_FALSE(l.Failed());  // worth a look, not a failure
         }},
        {"no_win",
         [](const LevelReport& l) {
             // Every game here finishes, so there is no stall; the level fails because none of its
             // endings lets the player go on.
             EXPECT_FALSE(l.HasWayOn());
             EXPECT_TRUE(HasEnding(l, "lost"));
             EXPECT_EQ(l.endings.size(), 1u);  // both ways lose the same way
             EXPECT_TRUE(l.stalls.empty());
             EXPECT_TRUE(l.Failed());
         }},
        {"error",
         [](const LevelReport& l) {
             ASSERT_EQ(l.errors.size(), 1u);
             const Finding& e = l.errors[0];
             EXPECT_NE(e.message.find("no extra character 4"), std::string::npos) << e.message;
             EXPECT_EQ(e.place.file, Story("error"));
             EXPECT_EQ(e.place.where, "/records/1");  // fx/a, the beat in play
             EXPECT_EQ(e.path, (std::vector<std::string>{"option 0 \"Go in\""}));
             // The error lies on option 0 only. The other option still wins, yet one error is
             // enough to fail the level.
             EXPECT_TRUE(HasEnding(l, "won"));
             EXPECT_TRUE(l.Failed());
         }},
    };
    for (const FaultCase& c : cases) {
        // Adds the fault's name to any failure below, as all cases share the same lines of code.
        SCOPED_TRACE(c.fault);
        ExploreResult r = ExploreFixture(c.fault);
        ASSERT_EQ(r.levels.size(), 1u);
        c.check(r.levels[0]);
        // The level's own place is its level file, while the findings inside it point to the story
        // file.
        EXPECT_EQ(r.levels[0].place.file, kFixtures + "/" + c.fault + "/levels/level.json");
        // Both options of the decision were tried, each ending once.
        EXPECT_TRUE(r.levels[0].optionsNeverTaken.empty());
        EXPECT_FALSE(r.cutShort);
    }
}

TEST(ExploreTest, APickupIsTakenAndThenDroppedOnTheHero) {
    ExploreResult r = ExploreFixture("pickup_and_drop");
    ASSERT_EQ(r.levels.size(), 1u);
    const LevelReport& l = r.levels[0];
    // Guards the indexing below, and prints the whole report on failure because the count alone
    // wouldn't show which endings turned up.
    ASSERT_EQ(l.endings.size(), 1u) << ReportText(r);
    EXPECT_EQ(l.endings[0].kind, "won");
    // The order matters: the bag is picked up from the scene first and only then dropped on the
    // hero.
    EXPECT_EQ(l.endings[0].path, (std::vector<std::string>{"tap pickup Bag", "drop Bag on Hero"}));
    EXPECT_TRUE(l.stalls.empty()) << ReportText(r);
    EXPECT_TRUE(l.errors.empty()) << ReportText(r);
    // Comparing with the total avoids a fixed number, so lines added to the fixture are covered
    // too.
    EXPECT_EQ(l.linesReached, l.linesTotal);
}

// The right code wins whether or not a wrong one came first, and both routes count as one ending.
// That ending carries the shorter path of one step, while longestPath keeps the two-step route.
TEST(ExploreTest, TheDoorCodeIsTriedWrongAndRight) {
    ExploreResult r = ExploreFixture("door_lock");
    ASSERT_EQ(r.levels.size(), 1u);
    const LevelReport& l = r.levels[0];
    ASSERT_EQ(l.endings.size(), 1u) << ReportText(r);
    EXPECT_EQ(l.endings[0].kind, "won");
    EXPECT_EQ(l.endings[0].path, (std::vector<std::string>{"door lock Door: the right code"}));
    // A wrong code first and then the right one is the longest way through.
    EXPECT_EQ(l.longestPath,
              (std::vector<std::string>{"door lock Door: a wrong code", "door lock Door: the right code"}));
    EXPECT_TRUE(l.stalls.empty()) << ReportText(r);
    EXPECT_TRUE(l.errors.empty()) << ReportText(r);
    EXPECT_EQ(l.linesReached, l.linesTotal);
}

// Leaves options.levels at its default and runs over the story's real content, so a change to a
// level can break this test without any change to the explorer.
TEST(ExploreTest, TheStoryHasAWayOnInEveryLevelWithNoStallAndNoError) {
    DiskFiles disk;
    auto content = Content::Load(disk, std::string(MW_SOURCE_DIR) + "/content");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    ExploreOptions options;
    options.maxReplays = 2000;  // a search that grows out of hand fails here instead of running for ever
    ExploreResult r = Explore(**content, options);
    // Without this the loop below would pass on a result that holds no levels.
    ASSERT_FALSE(r.levels.empty());
    for (const LevelReport& l : r.levels) {
        SCOPED_TRACE("level " + std::to_string(l.number) + " " + l.templateId);
        EXPECT_TRUE(l.HasWayOn());
        // Adds a failure for each stall instead of checking for an empty list, so one run names
        // every place that needs work.
        for (const Finding& s : l.stalls) ADD_FAILURE() << "stall: " << s.place.file << ": " << s.place.where << ": " << s.message;
        for (const Finding& e : l.errors) ADD_FAILURE() << "error: " << e.place.file << ": " << e.message;
        EXPECT_FALSE(l.cutShort);
    }
    EXPECT_FALSE(r.Failed()) << ReportText(r);
}

// The same fixture passes when searched in full, as the fault table shows, so the failure here
// comes from the cut alone. An unfinished search must not count as a pass.
TEST(ExploreTest, ABudgetThatEndsTheSearchIsReportedAndFails) {
    ExploreOptions options;
    options.maxReplays = 1;  // the first game only: the second option needs a replay
    ExploreResult r = ExploreFixture("unreachable_beat", options);
    ASSERT_EQ(r.levels.size(), 1u);
    EXPECT_TRUE(r.levels[0].cutShort);
    EXPECT_TRUE(r.cutShort);
    EXPECT_TRUE(r.Failed());
    EXPECT_NE(ReportText(r).find("cut short"), std::string::npos);
}

// Paths and timings differ between machines; the rest is fixed.
std::string Portable(std::string text) {
    // Ends because the replacement doesn't contain the prefix being searched for, so each pass
    // leaves one fewer.
    for (size_t at; (at = text.find(kFixtures)) != std::string::npos;) text.replace(at, kFixtures.size(), "<fixtures>");
    // Searches from the end, so an earlier " in " inside a message is left alone. In " in 0.42 s:
    // " the two positions are 0 and 8, so 8 - 0 - 4 = 4 characters, the number, become T. With no
    // match the text stays as it is.
    const size_t in = text.rfind(" in ");
    const size_t s = text.find(" s: ", in);
    if (in != std::string::npos && s != std::string::npos) text.replace(in + 4, s - in - 4, "T");
    return text;
}

// Compares the entire text, so any change to the report's wording or layout has to be made here
// too. Only the time in the last line is masked; the 1.4 s of the longest path must come out the
// same on every machine.
TEST(ExploreTest, TheTextSummaryShowsEachLevelItsEndingsCoverageAndFindings) {
    ExploreResult r = ExploreFixture("stall");
    EXPECT_EQ(Portable(ReportText(r)),
              "level 0 (level, <fixtures>/stall/levels/level.json): FAIL\n"
              "  endings: won\n"
              "  beats reached 3 of 3, lines 4 of 4; 1 waits, 2 games played; longest path 1.4 s\n"
              "  stall: <fixtures>/stall/story/story.json: /records/2: the level waits for an event, and nothing it "
              "could come from is offered\n"
              "    after: option 1 \"Wait outside\"\n"
              "explored 1 levels of <fixtures>/stall in T s: FAIL\n");
}

// Uses a fixture with findings that don't fail the level, so "ok" is true while the neverReached
// lists are filled.
TEST(ExploreTest, TheJsonReportHoldsEveryFindingWithItsPlace) {
    ExploreResult r = ExploreFixture("unreachable_beat");
    auto doc = ParseJson(ReportJson(r), "report");
    ASSERT_TRUE(doc.ok()) << doc.error().ToString();
    EXPECT_TRUE(doc->Find("ok")->AsBool());
    EXPECT_FALSE(doc->Find("cutShort")->AsBool());
    const Value* levels = doc->Find("levels");
    ASSERT_TRUE(levels && levels->IsArray());
    ASSERT_EQ(levels->items().size(), 1u);
    const Value& l = levels->items()[0];
    EXPECT_EQ(l.Find("level")->AsNumber(), 0);
    EXPECT_EQ(l.Find("template")->AsString(), "level");
    EXPECT_TRUE(l.Find("wayOn")->AsBool());
    const Value* endings = l.Find("endings");
    // Each option leads to its own ending, listed in option order, so the first one is reached
    // through option 0.
    ASSERT_EQ(endings->items().size(), 2u);
    EXPECT_EQ(endings->items()[0].Find("kind")->AsString(), "won");
    EXPECT_EQ(endings->items()[0].Find("path")->items()[0].AsString(), "option 0 \"Go in\"");
    EXPECT_GT(endings->items()[0].Find("seconds")->AsNumber(), 0);
    const Value* never = l.Find("beats")->Find("neverReached");
    ASSERT_EQ(never->items().size(), 1u);
    EXPECT_EQ(never->items()[0].Find("id")->AsString(), "fx/chips");
    EXPECT_EQ(never->items()[0].Find("where")->AsString(), "/records/3");
    const Value* lines = l.Find("lines");
    EXPECT_EQ(lines->Find("total")->AsNumber(), 6);
    EXPECT_EQ(lines->Find("reached")->AsNumber(), 4);
    EXPECT_EQ(lines->Find("neverReached")->items()[1].Find("where")->AsString(), "/records/3/dialogues/2");
    for (const char* list : {"optionsNeverTaken", "stalls", "errors", "warnings"}) EXPECT_TRUE(l.Find(list)->IsArray()) << list;
    EXPECT_GT(l.Find("longest")->Find("seconds")->AsNumber(), 0);
    // Two games cover the two options: the first game takes one, a replay takes the other.
    EXPECT_EQ(l.Find("games")->AsNumber(), 2);
}

// Calls the command in this process with a main-style argument list. The two leading words go in
// before any pointer is taken, since inserting can move the strings. args is a copy because argv
// needs writable characters, and it outlives the call.
int Command(std::vector<std::string> args) {
    args.insert(args.begin(), {"meanwhile", "explore"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return tools::ExploreCommand(static_cast<int>(argv.size()), argv.data());
}

TEST(ExploreTest, TheCommandWritesTheReportAndSaysWhatIsWrongWithItsArguments) {
    const std::string content = std::string(MW_SOURCE_DIR) + "/content";
    // Covers a missing value, a value that isn't a number, one out of range, an unknown flag and a
    // store path that doesn't exist. All must give status 2, which sets them apart from the 1 of a
    // level that fails.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--level"}, {"--level", "x"}, {"--level", "-1"}, {"--budget", "0"}, {"--budget", "soon"}, {"--colour"},
             {"--store", "/nonexistent/progress.sqlite"}}) {
        SCOPED_TRACE(bad[0]);
        EXPECT_EQ(Command(bad), 2);
    }
    test::TempStore temp;
    temp.store().SetInt("RegularCurrency", 70);
    temp.store().SetInt("ALLIANCE", 2);
    // Closed before the command opens the file, and before its time is read, so the test's own
    // writes can't change that time later.
    temp.Close();
    const auto before = std::filesystem::last_write_time(temp.path());
    const std::string json = temp.dir() + "/report.json";
    const int status = Command({"--content", content, "--store", temp.path(), "--level", "0", "--json", json});
    auto text = DiskFiles().Read(json);
    ASSERT_TRUE(text.ok());
    auto doc = ParseJson(*text, json);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc->Find("levels")->items().size(), 1u);
    // The status is held against the report and not against 0, so this test checks that the two
    // agree whether or not level 0 passes.
    EXPECT_EQ(status, doc->Find("ok")->AsBool() ? 0 : 1);
    // The given progress was played from a copy: the file is as it was.
    EXPECT_EQ(std::filesystem::last_write_time(temp.path()), before);
    auto values = ReadSavedValues(temp.path());
    ASSERT_TRUE(values.ok());
    EXPECT_EQ(std::get<int>(values->at("RegularCurrency")), 70);
    // The test never stored CurrentLevel, so finding it here would mean that the explored games
    // had written to the given file.
    EXPECT_EQ(values->count("CurrentLevel"), 0u);
}

}  // namespace
}  // namespace mw::explore
