// Faults a writer really makes, each planted in a copy of the story: lint
// finds every one as an error with words that say what to mend, including
// those only reached past a wait for an event and those no run shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "frontends/tools/lint/Lint.h"
#include "platform/content/FileSource.h"

namespace mw::tools {
namespace {

namespace fs = std::filesystem;

// One edit and a piece of the error it must cause. Unlike a whole finding, the piece leaves out
// the file and, in most rows, the position.
struct Plant {
    const char* name;
    const char* file;     // in the content folder
    const char* find;     // replaced by `replace`; empty: `replace` is added at the end
    const char* replace;
    const char* expected; // in an error's text
};

// Most rows match whole lines with their newline, so that taking out or adding a command leaves
// the neighbouring lines intact.
const Plant kPlants[] = {
    {"a state and beat nothing leads to", "scripts/level_01.story", "",
     "\nstate Orphan in orphan\nVinnie: Nobody ever comes here.\nwin\n", "nothing leads to state 'Orphan'"},
    {"an option whose picture was never drawn", "story/options.json", "{\"records\":[\n",
     "{\"records\":[\n{\"id\":\"opt/blank\",\"type\":\"Sprite\"},\n",
     "shows picture 'opt/blank', which draws nothing (no shapes and no image)"},
    {"the item a drop needs is in no beat's itemsAllowed", "scripts/level_08.story",
     "beat main itemsAllowed=[item/dove]", "beat main",
     "item 'item/dove' moves the story on when it is dropped (Draggable_Option), but no beat allows it"},
    {"two pickups needed, one exists", "scripts/level_01.story", "background DIRTY_ROOM\n",
     "background DIRTY_ROOM\nbeat root noItemsToPickup=2\n",
     "beat 'l01/root' waits for 2 pickups (noItemsToPickup), but object 'level_01'"},
    {"a branch that never ends", "scripts/level_01.story", "Three weeks later.\nlose\n", "Three weeks later.\n",
     "state 'Sleep' of controller 'l01/timeline' ends with no ending and no way on"},
    {"a decision with no options, past a wait for an event", "scripts/level_01.story", "hide Dark\n",
     "hide Dark\ndo ShowOptionsButtons\n",
     "beat 'l01/root' has no options, but clip 'clip/l01/Found' shows its decision"},
    {"a piece of music where an effect plays", "scripts/level_01.story", "music music/comic\n",
     "music music/comic\nsound music/comic\n",
     "21:7: operation 'PlaySound' of Level takes a SoundEffect record; 'music/comic' is a MusicPiece"},
};

// Gives each test its own copy of the game's content on disk, to edit and lint without touching
// the source tree.
class PlantedFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mw-planted-" + std::to_string(::getpid()));
        // A run that was killed may have left a folder under the same process id, and copying over
        // it would mix old edits in.
        fs::remove_all(dir_);
        fs::copy(fs::path(MW_SOURCE_DIR) / "content", dir_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces the first occurrence of `find`, or appends when `find` is empty. Returns false and
    // leaves the file as it was when the text isn't there; a file that can't be read counts as
    // empty text and gives false too.
    bool Edit(const std::string& file, const std::string& find, const std::string& replace) {
        std::ifstream in(dir_ / file);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        if (find.empty()) {
            text += replace;
        } else {
            const size_t at = text.find(find);
            if (at == std::string::npos) return false;
            text.replace(at, find.size(), replace);
        }
        // The text was read in full above, so emptying the file here loses nothing. The stream
        // closes with the statement, before the next lint.
        std::ofstream(dir_ / file, std::ios::trunc) << text;
        return true;
    }

    // Lints the copy as it is on disk now and returns only the errors, one to a line. Warnings are
    // dropped, so they neither fail the unedited story nor satisfy a row.
    std::string Errors() {
        DiskFiles files;
        std::string out;
        for (const Finding& f : LintContent(files, dir_.string()).findings)
            if (f.severity == Severity::Error) out += f.ToString() + "\n";
        return out;
    }

    fs::path dir_;
};

// The baseline for the rows below: an error already in the story could otherwise pass for a
// planted one.
TEST_F(PlantedFaultsTest, TheStoryAsItStandsHasNoErrors) { EXPECT_EQ(Errors(), ""); }

TEST_F(PlantedFaultsTest, EachPlantedFaultIsAnError) {
    for (const Plant& p : kPlants) {
        SCOPED_TRACE(p.name);
        // The framework calls these two once for the whole test, not for each row. Calling them
        // here starts every row from an unedited copy; otherwise the edits to level_01.story would
        // pile up.
        TearDown();
        SetUp();
        // Stops at a row whose text has gone from the story, since linting an unedited copy would
        // prove nothing.
        ASSERT_TRUE(Edit(p.file, p.find, p.replace)) << p.file << " no longer says: " << p.find;
        // The blank picture planted, an option of the first level shows it.
        if (std::string(p.file) == "story/options.json")
            ASSERT_TRUE(Edit("scripts/level_01.story", "opt/store right", "opt/blank right"));
        const std::string errors = Errors();
        // Further errors may stand beside the expected one, and a failure prints them all.
        EXPECT_NE(errors.find(p.expected), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace mw::tools
