// Faults a writer really makes, planted in a copy of the story: explore
// plays into each and reports it with the actions that lead there,
// including a key a player can tap early, while a line still shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "frontends/tools/explore/ExploreReport.h"
#include "frontends/tools/explore/Explorer.h"
#include "platform/content/Content.h"
#include "ui/DialogueBoxUI.h"

namespace mw::explore {
namespace {

namespace fs = std::filesystem;

// One edit to a copied script and the finding it must bring about. Only the first occurrence of
// `find` is replaced.
struct Plant {
    const char* name;
    const char* script;  // in content/scripts
    const char* find;
    const char* replace;
    // Counted from zero, so level_08.story is 7.
    int level;           // the saved level number the script is
    const char* kind;    // "stall" or "error": what explore reports
    const char* message;
    const char* onPath;  // an action on the reported path
};

const Plant kPlants[] = {
    {"a key tappable during the first line", "level_01.story", "state Intro\nstart HOBO\n",
     "state Intro\nstart HOBO\ninteractive Bulb on\n", 0, "error", "no extra character 0 for line",
     "while a line shows: tap interactable Bulb"},
    {"the item a drop needs is in no beat's itemsAllowed", "level_08.story", "beat main itemsAllowed=[item/dove]",
     "beat main", 7, "stall", "the level's timeline stopped, and nothing is offered", "option 0 \"Chips, please\""},
    {"two pickups needed, one exists", "level_04.story", "beat root noItemsToPickup=1",
     "beat root noItemsToPickup=3", 3, "stall", "the level waits for an event, and nothing it could come from is offered",
     "tap pickup Tee"},
    {"a branch that never ends", "level_01.story", "Three weeks later.\nlose\n", "Three weeks later.\n", 0, "stall",
     "the level's timeline stopped, and nothing is offered", "option 1 \"Sleep more\""},
};

// Message and action must belong to the same finding. The message may be part of a longer text,
// but the action has to equal a whole step, anywhere on the path.
bool Found(const std::vector<Finding>& list, const Plant& p) {
    for (const Finding& f : list) {
        if (f.message.find(p.message) == std::string::npos) continue;
        for (const std::string& step : f.path)
            if (step == p.onPath) return true;
    }
    return false;
}

TEST(PlantedFaultsExploreTest, EachPlantedFaultIsFoundWithThePathToIt) {
    // The process id keeps test processes running side by side out of each other's copy.
    const fs::path dir = fs::temp_directory_path() / ("mw-planted-explore-" + std::to_string(::getpid()));
    for (const Plant& p : kPlants) {
        SCOPED_TRACE(p.name);
        // A fresh copy for each row, so that no earlier edit is still in place. This also clears
        // what a failed ASSERT left behind, since that returns before the last remove_all.
        fs::remove_all(dir);
        fs::copy(fs::path(MW_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
        const fs::path script = dir / "scripts" / p.script;
        std::stringstream s;
        s << std::ifstream(script).rdbuf();
        std::string text = s.str();
        const size_t at = text.find(p.find);
        ASSERT_NE(at, std::string::npos) << p.script << " no longer says: " << p.find;
        text.replace(at, std::string(p.find).size(), p.replace);
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before Content::Load reads it.
        std::ofstream(script, std::ios::trunc) << text;

        // This flag is static and outlives a row, so a line left typing by one exploration would
        // otherwise carry over into the next.
        DialogueBoxUI::isTyping = false;
        DiskFiles files;
        auto content = Content::Load(files, dir.string());
        ASSERT_TRUE(content.ok()) << content.error().ToString();
        ExploreOptions options;
        // Only the edited level is explored, which is why exactly one report is expected below.
        options.levels = {p.level};
        options.maxReplays = 500;
        ExploreResult r = Explore(**content, options);
        ASSERT_EQ(r.levels.size(), 1u);
        const LevelReport& l = r.levels[0];
        EXPECT_TRUE(r.Failed());
        EXPECT_FALSE(l.cutShort);
        // `kind` picks the list to search. It is wrapped in a std::string because comparing two
        // char pointers would compare addresses, not text.
        EXPECT_TRUE(Found(std::string(p.kind) == "stall" ? l.stalls : l.errors, p)) << ReportText(r);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace mw::explore
