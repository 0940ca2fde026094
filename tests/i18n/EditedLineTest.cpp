// The German story after a writer edits an English line: the edited line
// shows in English, before and after the next export, while its neighbours
// stay German; the export keeps the old German marked fuzzy with the source
// it was made for, and lint names it outdated.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/tools/lint/LintChecks.h"
#include "frontends/tools/strings/StringsTool.h"
#include "platform/content/FileSource.h"
#include "platform/content/JsonReader.h"
#include "platform/i18n/PoFile.h"
#include "tests/support/RunMeanwhile.h"

namespace mw::test {
namespace {

namespace fs = std::filesystem;

class EditedLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        content_ = dir_.path() + "/content";
        fs::copy(std::string(MW_SOURCE_DIR) + "/content", content_, fs::copy_options::recursive);
    }

    // The lines level 1 shows in its first seconds, played in German.
    std::vector<std::string> GermanLines() {
        const ToolRun run = RunMeanwhile({"run", "--content", content_, "--lang", "de", "--seconds", "8", "--script",
                                          std::string(MW_SOURCE_DIR) + "/scripts/story/walkthrough/level_01.txt", "--store",
                                          dir_.path() + "/s" + std::to_string(runs_++) + ".db"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> out;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) {
            auto v = ParseJson(line, "trace");
            if (!v.ok() || v->Find("kind")->AsString() != "line") continue;
            out.push_back(v->Find("text")->AsString());
        }
        return out;
    }

    const PoEntry* Entry(const PoFile& po, const std::string& source) {
        for (const PoEntry& e : po.entries)
            if (e.source == source && !e.obsolete) return &e;
        return nullptr;
    }

    ToolTempDir dir_;
    std::string content_;
    int runs_ = 0;
};

TEST_F(EditedLineTest, TheEditedLineShowsInEnglishAndItsTranslationIsMarkedOutdated) {
    const std::string po = content_ + "/strings/de.po";
    const std::vector<std::string> before = GermanLines();
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before[0], "Tag drei ohne Pizza.");

    const std::string script = content_ + "/scripts/level_01.story";
    std::string text = ReadWhole(script);
    const size_t at = text.find("Day three without pizza.");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 9, "Day four");
    std::ofstream(script, std::ios::binary) << text;

    // Not exported yet: the game finds no translation for the new words.
    std::vector<std::string> edited = GermanLines();
    ASSERT_GE(edited.size(), 2u);
    EXPECT_EQ(edited[0], "Day four without pizza.");
    EXPECT_EQ(edited[1], before[1]);

    ASSERT_TRUE(tools::ExportStrings(content_, "de").ok());
    auto file = PoFile::Parse(ReadWhole(po), po);
    ASSERT_TRUE(file.ok()) << file.error().ToString();
    const PoEntry* e = Entry(*file, "Day four without pizza.");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->fuzzy);
    EXPECT_EQ(e->translation, "Tag drei ohne Pizza.");
    EXPECT_EQ(e->previousSource, "Day three without pizza.");
    EXPECT_EQ(Entry(*file, "Day three without pizza."), nullptr);

    DiskFiles files;
    tools::Findings findings;
    tools::CheckStrings({files, content_, {}, {}, nullptr}, findings);
    bool named = false;
    for (const tools::Finding& f : findings.list)
        named = named || (f.message.find("translations are outdated") != std::string::npos &&
                          f.message.find(e->context) != std::string::npos);
    EXPECT_TRUE(named);

    // Exported, the fuzzy German still does not show.
    edited = GermanLines();
    ASSERT_GE(edited.size(), 2u);
    EXPECT_EQ(edited[0], "Day four without pizza.");
    EXPECT_EQ(edited[1], before[1]);
}

}  // namespace
}  // namespace mw::test
