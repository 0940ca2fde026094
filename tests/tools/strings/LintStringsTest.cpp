// Lint's findings on the translators' files: missing and outdated
// translations, characters the page's font lacks, and a file that does not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontends/tools/lint/LintChecks.h"
#include "frontends/tools/strings/PoText.h"
#include "frontends/tools/strings/StringsTool.h"
#include "tests/support/RunMeanwhile.h"

namespace mw::tools {
namespace {

namespace fs = std::filesystem;

// One line for each finding, so an empty string means that lint found nothing.
std::string Lines(const Findings& f) {
    std::string out;
    for (const Finding& x : f.list) out += x.ToString() + "\n";
    return out;
}

// Gives each test its own copy of the fixture content with a newly exported German file, so a test
// may change both without touching the source tree. A test calls Write to fill in the
// translations, breaks something, and then calls Lint.
class LintStringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty directory name the paths below would begin at the root of the file system.
        ASSERT_FALSE(dir_.path().empty());
        content_ = dir_.path() + "/content";
        fs::copy(std::string(MW_SOURCE_DIR) + "/tests/fixtures/strings/content", content_, fs::copy_options::recursive);
        po_ = content_ + "/strings/de.po";
        ASSERT_TRUE(ExportStrings(content_, "de").ok());
    }

    // Runs the check for strings alone, so findings of lint's other checks cannot turn up in the
    // lists compared here.
    Findings Lint() {
        DiskFiles files;
        LintInput in{files, content_, {}, {}, nullptr};
        Findings out;
        CheckStrings(in, out);
        return out;
    }

    // Every string translated, then `change` applied to the entries.
    template <class F>
    void Write(F change) {
        PoFile po = *PoFile::Parse(test::ReadWhole(po_), po_);
        // The change comes after the default translation, so a test can clear or replace the text
        // for the entries it picks.
        for (PoEntry& e : po.entries) {
            e.translation = "Übersetzt";
            change(e);
        }
        std::ofstream(po_, std::ios::binary) << WritePo(po);
    }

    test::ToolTempDir dir_;
    std::string content_, po_;
};

TEST_F(LintStringsTest, AFullyTranslatedLanguageIsClean) {
    Write([](PoEntry&) {});
    EXPECT_EQ(Lines(Lint()), "");
}

TEST_F(LintStringsTest, MissingAndOutdatedTranslationsAreWarningsPerLanguage) {
    // Two entries are left empty and two are made outdated. An outdated translation does not show
    // in the game either, so the first warning counts 4 strings and the second names 2 of the same
    // ones.
    Write([](PoEntry& e) {
        if (e.source == "Listen" || e.source == "Settings") e.translation = "";
        if (e.source == "Tap the light") e.fuzzy = true, e.previousSource = "Tap the lamp";
        if (e.source == "Morning, neighbour.") e.source = "Morning.";  // the source moved on without an export
    });
    const std::string lines = Lines(Lint());
    EXPECT_NE(lines.find("warning: " + po_ + ": de: 4 of "), std::string::npos) << lines;
    EXPECT_NE(lines.find(" strings have no translation that shows: "
                         "level_01/hint/63040f6e, level_01/line/7468429f, level_01/option/1b646b71, ui/label/9d8b8aa2\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("warning: " + po_ + ": de: 2 translations are outdated (fuzzy, or made for another source): "
                         "level_01/hint/63040f6e, level_01/line/7468429f; run meanwhile strings export --lang de\n"),
              std::string::npos)
        << lines;
}

TEST_F(LintStringsTest, ACharacterTheFontLacksIsAnErrorNamingItAndTheEntry) {
    Write([](PoEntry& e) {
        if (e.source == "Listen") e.translation = "Zuhören 中";  // ö is in the font
    });
    // Written after the export, so the German file has no entry for this label. That adds a
    // missing translation to the two font errors.
    std::ofstream(content_ + "/ui/sign.json") << R"({"records": [{"id": "ui/sign", "type": "Template", "objects": [
        {"name": "Sign", "components": [{"type": "Text", "text": "Noodles 麺"}]}]}]})";
    const Findings f = Lint();
    ASSERT_EQ(f.list.size(), 3u) << Lines(f);  // with the new label's missing translation
    // A character in the story's own text is reported at its place in the JSON file; one in a
    // translation is reported in the language file, as the next finding shows.
    EXPECT_EQ(f.list[0].ToString(), "error: " + content_ +
                                        "/ui/sign.json: /records/0/objects/0/components/0/text: '麺' (U+9EBA) in the string "
                                        "ui/label/b8f9d17c is not in the "
                                        "page's font (DejaVu Sans)");
    EXPECT_EQ(f.list[1].file, po_);
    EXPECT_NE(f.list[1].message.find("'中' (U+4E2D) in the translation of level_01/option/1b646b71"), std::string::npos)
        << f.list[1].message;
    EXPECT_FALSE(f.list[1].where.empty());
}

TEST_F(LintStringsTest, OneEnglishTranslatedTwoWaysIsAWarning) {
    // The same English as a sign and as an option: the game can show it one way only.
    std::ofstream(content_ + "/ui/sign.json") << R"({"records": [{"id": "ui/sign", "type": "Template", "objects": [
        {"name": "Sign", "components": [{"type": "Text", "text": "Listen"}]}]}]})";
    // The second export gives the sign an entry of its own. Its id differs from the option's
    // although the English is the same, so the two can be translated apart.
    ASSERT_TRUE(ExportStrings(content_, "de").ok());
    Write([](PoEntry& e) {
        // An id beginning with "ui/" is the sign's; the option gets the other translation.
        if (e.source == "Listen") e.translation = e.context.rfind("ui/", 0) == 0 ? "Hör zu" : "Zuhören";
    });
    const std::string lines = Lines(Lint());
    EXPECT_NE(lines.find("warning: " + po_ + ": "), std::string::npos) << lines;
    // The search stops at "ui/label/" and so does not fix the hash in the new label's id.
    EXPECT_NE(lines.find(": de: \"Listen\" is translated two ways (level_01/option/1b646b71 and ui/label/"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("); the game shows the first for both\n"), std::string::npos) << lines;
}

TEST_F(LintStringsTest, AMalformedFileIsAnErrorWithItsLine) {
    std::ofstream(po_, std::ios::binary) << "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgctxt \"x\"\nmsgid \"a\"\nmsgstr oops\n";
    // The whole output is this one error: a file that does not read brings no warnings about
    // missing translations.
    EXPECT_EQ(Lines(Lint()), "error: " + po_ + ": 6: expected a \"quoted string\" here\n");
}

}  // namespace
}  // namespace mw::tools
