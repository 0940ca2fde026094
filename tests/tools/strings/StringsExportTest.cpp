// The translators' files: what export writes, how it keeps translations as
// the story is edited, and import's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontends/tools/strings/PoText.h"
#include "frontends/tools/strings/StringsTool.h"
#include "tests/support/RunMeanwhile.h"

namespace mw::tools {
namespace {

namespace fs = std::filesystem;
const std::string kFixture = std::string(MW_SOURCE_DIR) + "/tests/fixtures/strings/content";

// Gives each test its own copy of the fixture content. SetUp exports nothing: a test calls Export
// for a first file, changes the script with Edit, and calls Export again to see what the merge
// with the earlier file kept.
class StringsExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        content_ = dir_.path() + "/content";
        fs::copy(kFixture, content_, fs::copy_options::recursive);
        po_ = content_ + "/strings/de.po";
    }

    // Exports and then reads the file back from disk, so the tests see what was really written. An
    // export over an existing file carries its translations along. On failure the result is an
    // empty file, because a function that returns a value cannot use ASSERT_.
    PoFile Export() {
        auto counts = ExportStrings(content_, "de");
        EXPECT_TRUE(counts.ok()) << (counts.ok() ? "" : counts.error().ToString());
        auto po = PoFile::Parse(test::ReadWhole(po_), po_);
        EXPECT_TRUE(po.ok()) << (po.ok() ? "" : po.error().ToString());
        return po.ok() ? *po : PoFile();
    }

    // The script with `from` replaced by `to`.
    void Edit(const std::string& from, const std::string& to) {
        const std::string path = content_ + "/scripts/level_01.story";
        std::string text = test::ReadWhole(path);
        // Only the first match is replaced, so the text to look for must be long enough to name
        // one place.
        const size_t at = text.find(from);
        // A failure here ends Edit but not the test that called it.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(path, std::ios::binary) << text;
    }

    // The exported file with each listed source translated.
    void Translate(const std::vector<std::pair<std::string, std::string>>& pairs) {
        // Exports first, so the entries belong to the script as it is now. A source that is not in
        // the file is passed over without a failure.
        PoFile po = Export();
        for (PoEntry& e : po.entries)
            for (const auto& [source, translation] : pairs)
                if (e.source == source) e.translation = translation;
        std::ofstream(po_, std::ios::binary) << WritePo(po);
    }

    // Leaves out obsolete entries, so a null result means the string is no longer in the story.
    // The pointer goes into the given file, which must live as long as it is used.
    static const PoEntry* Find(const PoFile& po, const std::string& source) {
        for (const PoEntry& e : po.entries)
            if (e.source == source && !e.obsolete) return &e;
        return nullptr;
    }

    test::ToolTempDir dir_;
    std::string content_, po_;
};

TEST_F(StringsExportTest, WritesEachStringWithItsIdPlaceAndComments) {
    Export();
    const std::string text = test::ReadWhole(po_);
    // The raw text is compared here, and not the parsed entries, because the order of the comment,
    // reference and id lines is part of what is checked.
    EXPECT_NE(text.find("\"Language: de\\n\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\""),
              std::string::npos);
    // The id hashes speaker, 0x1F and text with 64-bit FNV-1a.
    EXPECT_NE(text.find("#. Writer: He has not eaten for days.\n"
                        "#. Speaker: Vinnie (thinking)\n"
                        "#. Level level_01 \"Rock bottom\", beat root, state Intro\n"
                        "#: content/scripts/level_01.story:9\n"
                        "msgctxt \"level_01/line/7c2299e8\"\n"
                        "msgid \"Day three without pizza.\"\n"
                        "msgstr \"\"\n"),
              std::string::npos)
        << text;
    // Each id ends in 8 hexadecimal digits, so it keeps 32 bits of the hash. The place is a line
    // number for a script, a path to the field for a JSON file, and a source file for a text from
    // the code.
    for (const char* entry : {
             "#: content/scripts/level_01.story:5\nmsgctxt \"level_01/hint/63040f6e\"\nmsgid \"Tap the light\"\n",
             "#: content/scripts/level_01.story:13\nmsgctxt \"level_01/option/1b646b71\"\nmsgid \"Listen\"\n",
             "beat talk, state Talk\n#: content/scripts/level_01.story:16\nmsgctxt \"level_01/line/d2cfddb7\"\n"
             "msgid \"Rent is due, \\\"friend\\\".\"\n",
             "#: content/scripts/level_01.story:17\nmsgctxt \"level_01/next/f929d84f\"\nmsgid \"That night...\"\n",
             "#: content/ui/panel.json:/records/0/objects/0/components/0/text\nmsgctxt \"ui/label/9d8b8aa2\"\n",
             "#: content/ui/panel.json:/records/0/objects/1/components/0/label\nmsgctxt \"ui/label/d7b3d745\"\n",
             "#: content/ui/panel.json:/records/1/itemName\nmsgctxt \"items/item/1b1521db\"\nmsgid \"Wallet\"\n",
             "#: ui/ComfortSettings.cpp\nmsgctxt \"ui/label/d9eb66b8\"\nmsgid \"Slower\"\n"})
        EXPECT_NE(text.find(entry), std::string::npos) << entry;
    // Story order; symbols and references are no strings.
    EXPECT_LT(text.find("Tap the light"), text.find("Day three"));
    // The entries follow the script and not their ids, so a translator reads the lines in context.
    EXPECT_LT(text.find("Day three"), text.find("Morning, neighbour."));
    EXPECT_EQ(text.find("\"≡\""), std::string::npos);
    EXPECT_EQ(text.find("./Value"), std::string::npos);
    // No partial file may remain beside the finished one.
    EXPECT_FALSE(fs::exists(po_ + ".partial"));
}

TEST_F(StringsExportTest, AMovedLineAndAnEditedNeighbourKeepTheTranslation) {
    Translate({{"Morning, neighbour.", "Morgen, Nachbar."}, {"Listen", "Zuhören"}});
    // The file returned by Export lives until the end of this statement, long enough to copy the
    // id out of the entry.
    const std::string id = Find(Export(), "Morning, neighbour.")->context;
    Edit("Vinnie: My fridge has one item. It moved.", "Vinnie: My fridge has two items. Both moved.");
    Edit("# He has not eaten", "Vinnie: Hello?\n# He has not eaten");

    const PoFile po = Export();
    const PoEntry* e = Find(po, "Morning, neighbour.");
    ASSERT_NE(e, nullptr);
    // The id is made from speaker and text, not from the line number or the lines around it, so
    // neither edit changes it.
    EXPECT_EQ(e->context, id);
    EXPECT_EQ(e->translation, "Morgen, Nachbar.");
    EXPECT_FALSE(e->fuzzy);
    // The line stood at 10, below "Day three" at 9, and the one line put in above moves it to 11.
    EXPECT_EQ(e->references, std::vector<std::string>{"content/scripts/level_01.story:11"});
    EXPECT_TRUE(Find(po, "Listen")->Translated());
    // An untranslated neighbour's edit leaves nothing behind.
    for (const PoEntry& o : po.entries) EXPECT_FALSE(o.obsolete) << o.source;
}

TEST_F(StringsExportTest, ALinesOwnEditMakesItsTranslationFuzzyWithTheOldSource) {
    Translate({{"Morning, neighbour.", "Morgen, Nachbar."}, {"My fridge has one item. It moved.", "Mein Kühlschrank…"}});
    Edit("Gus: Morning, neighbour.", "Gus: Good morning, neighbour.");
    Edit("Vinnie: My fridge", "Vinnie: Hey.\nVinnie: My fridge");  // a new line next to it takes nothing
    PoFile po = Export();
    // The new text has a new id, so the old translation can come here only by matching the changed
    // line with its earlier entry. It is marked fuzzy because it was made for other words.
    const PoEntry* e = Find(po, "Good morning, neighbour.");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->fuzzy);
    EXPECT_EQ(e->translation, "Morgen, Nachbar.");
    EXPECT_EQ(e->previousSource, "Morning, neighbour.");
    // The line beside it still has its own entry and keeps its translation, so the new line starts
    // with none.
    EXPECT_EQ(Find(po, "Hey.")->translation, "");
    EXPECT_NE(test::ReadWhole(po_).find("#, fuzzy\n#| msgid \"Morning, neighbour.\"\nmsgctxt"), std::string::npos);

    // Exported again, it stays fuzzy, with the source it was made for.
    po = Export();
    // By now the id matches, yet the older source must not be replaced by the current one, or the
    // translator would lose sight of what changed.
    EXPECT_EQ(Find(po, "Good morning, neighbour.")->previousSource, "Morning, neighbour.");

    // A line cut altogether keeps its translation at the end, obsolete.
    Edit("Vinnie: My fridge has one item. It moved.\n", "");
    // The text removed above includes its line end, so the whole line is gone. Its entry stays
    // because it has a translation; an untranslated one would have been dropped.
    po = Export();
    ASSERT_FALSE(po.entries.empty());
    EXPECT_TRUE(po.entries.back().obsolete);
    EXPECT_EQ(po.entries.back().translation, "Mein Kühlschrank…");
    EXPECT_NE(test::ReadWhole(po_).find("#~ msgid \"My fridge has one item. It moved.\""), std::string::npos);
}

TEST_F(StringsExportTest, ImportTakesATranslatorsFileByIdAndWarnsOfUnknownOnes) {
    PoFile mine = Export();
    for (PoEntry& e : mine.entries) {
        if (e.source == "Listen") e.translation = "Zuhören";
        // The id stays the same and only the source differs, so the import finds the entry but
        // must treat its translation as outdated.
        if (e.source == "Morning, neighbour.") e.source = "Morning.", e.translation = "Morgen.";  // made for an older source
    }
    // No string in the content has this id, so the entry brings the one warning and is left out of
    // the result.
    PoEntry stray;
    stray.context = "level_09/line/00000000";
    stray.source = "Gone.";
    stray.translation = "Weg.";
    mine.entries.push_back(stray);
    // The exported entry for the same source is still in the file, with its id and no translation.
    // The empty one must not win over this one.
    PoEntry noId;  // as another tool may write it: matched by its source
    noId.source = "That night...";
    noId.translation = "In der Nacht …";
    mine.entries.push_back(noId);
    const std::string file = dir_.path() + "/from-translator.po";
    std::ofstream(file, std::ios::binary) << WritePo(mine);

    auto done = ImportStrings(file, content_);
    ASSERT_TRUE(done.ok()) << done.error().ToString();
    // The call names no language: the target comes from the Language field in the file's header.
    EXPECT_EQ(done->target, po_);
    ASSERT_EQ(done->warnings.size(), 1u);
    EXPECT_EQ(done->warnings[0].file, file);
    EXPECT_NE(done->warnings[0].message.find("level_09/line/00000000"), std::string::npos);
    const PoFile po = *PoFile::Parse(test::ReadWhole(po_), po_);
    EXPECT_TRUE(Find(po, "Listen")->Translated());
    EXPECT_EQ(Find(po, "Listen")->translation, "Zuhören");
    EXPECT_TRUE(Find(po, "Morning, neighbour.")->fuzzy);
    // The file's own source is kept as the earlier one, so the next translator sees what "Morgen."
    // was made for.
    EXPECT_EQ(Find(po, "Morning, neighbour.")->previousSource, "Morning.");
    EXPECT_EQ(Find(po, "Gone."), nullptr);
    EXPECT_EQ(Find(po, "That night...")->translation, "In der Nacht …");
    // The entry without an id ends up under the id that the content gives to its source.
    EXPECT_EQ(Find(po, "That night...")->context, "level_01/next/f929d84f");
}

// One malformed file and the error it must give. The test puts the file's name in front, so the
// text here begins with the line number, counted from 1.
struct BadPo {
    const char* name;
    const char* text;
    const char* error;  // "line: message"
};

const BadPo kBadPo[] = {
    {"unclosed string", "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgctxt \"a/line/1\"\nmsgid \"Hi\nmsgstr \"\"\n",
     "5: expected a \"quoted string\" here"},
    {"msgstr missing", "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgctxt \"a/line/1\"\nmsgid \"Hi\"\n\n",
     "4: msgid without a msgstr after it"},
    {"twice", "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\"\n\nmsgctxt \"a\"\nmsgid "
              "\"x\"\nmsgstr \"\"\n",
     "8: msgctxt \"a\" appears twice (first at line 4)"},
    {"unknown keyword", "msgid \"\"\nmsgstr \"\"\nmsgtxt \"x\"\n", "3: unknown keyword 'msgtxt'"},
    {"plural", "msgid \"a\"\nmsgid_plural \"b\"\n", "2: plural forms are not used by this game's strings"},
    {"bad escape", "msgid \"a\\q\"\nmsgstr \"\"\n", "1: unknown escape \\q"},
};

TEST_F(StringsExportTest, AMalformedFileIsAnErrorAtItsLineAndChangesNothing) {
    // A translated string gives the file something to lose, so a failed import that wrote anything
    // would show in the comparison.
    Translate({{"Listen", "Zuhören"}});
    const std::string before = test::ReadWhole(po_);
    const std::string file = dir_.path() + "/bad.po";
    for (const BadPo& bad : kBadPo) {
        std::ofstream(file, std::ios::binary) << bad.text;
        auto done = ImportStrings(file, content_);
        ASSERT_FALSE(done.ok()) << bad.name;
        EXPECT_EQ(done.error().ToString(), file + ": " + bad.error) << bad.name;
        EXPECT_EQ(test::ReadWhole(po_), before) << bad.name;
    }
    // A broken language file of the content stops an export too, untouched.
    std::ofstream(po_, std::ios::binary) << kBadPo[0].text;
    // An export has to read the existing file to keep its translations. When that fails it must
    // stop, or the translators' work would be written over.
    EXPECT_FALSE(ExportStrings(content_, "de").ok());
    EXPECT_EQ(test::ReadWhole(po_), kBadPo[0].text);
}

TEST_F(StringsExportTest, TheCommandLine) {
    const std::string file = dir_.path() + "/x.po";
    // Import takes its language from this header, and the language becomes a file name, so a value
    // with path parts in it has to be refused.
    std::ofstream(file, std::ios::binary) << "msgid \"\"\nmsgstr \"Language: ../../etc\\n\"\n";
    // Status 2 is for a command line that does not make sense, such as a missing option or an
    // unknown action. Status 1 is for a well-formed command whose language or file is refused.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {{"strings", "export", "--lang", "de", "--content", content_}, 0, " strings, 0 translated, 0 fuzzy"},
        {{"strings", "export", "--content", content_}, 2, "export needs --lang LANG"},
        {{"strings", "export", "--lang", "../x", "--content", content_}, 1, "is not a language code"},
        {{"strings", "export", "--lang", "en", "--content", content_}, 1, "'en' is the story's own language"},
        {{"strings", "export", "--lang", "qps", "--content", content_}, 1, "'qps' is the pseudo-language"},
        {{"strings", "import", file, "--content", content_}, 1, "is not a language code"},
        {{"strings", "translate"}, 2, "unknown action 'translate'"},
    };
    for (const auto& c : cases) {
        test::ToolRun run = test::RunMeanwhile(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // The two streams are joined, so a case need not say on which one its message appears.
        EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << run.out << run.err;
    }
}

TEST(PoTextTest, WhatIsWrittenReadsBackTheSame) {
    PoFile po;
    po.header = PoHeader("de");
    PoEntry a;
    a.comments = {"Speaker: Gus"};
    a.references = {"content/scripts/a.story:3", "content/scripts/a.story:9"};
    a.context = "level_01/line/0000abcd";
    // Holds a quote, a backslash, a line break and a tab, the characters that must be escaped on
    // writing and restored on reading.
    a.source = "Say \"hi\"\\ now\n\ttwice";
    a.translation = "Sag „hallo“";
    a.fuzzy = true;
    a.previousSource = "Say hi";
    // A copy that differs only in its id, since the same id twice is an error, and in being
    // obsolete, which changes how its lines are written.
    PoEntry b = a;
    b.context = "level_01/line/0000abce";
    b.obsolete = true;
    po.entries = {a, b};
    // Read back also without the blank lines between entries.
    std::string tight;
    // Copies the text but drops a line end that follows another, which removes the blank lines. A
    // line break inside a string is written as a backslash and an n, so it is not affected.
    for (const std::string& text = WritePo(po); const char c : text)
        if (c != '\n' || tight.empty() || tight.back() != '\n') tight += c;
    auto packed = PoFile::Parse(tight, "x.po");
    ASSERT_TRUE(packed.ok()) << packed.error().ToString();
    ASSERT_EQ(packed->entries.size(), 2u);
    // With no blank line between them, the reader must still see where the second entry begins,
    // and the obsolete mark must not spread to the first.
    EXPECT_FALSE(packed->entries[0].obsolete);
    EXPECT_TRUE(packed->entries[1].obsolete);
    EXPECT_EQ(packed->entries[1].previousSource, "Say hi");
    auto back = PoFile::Parse(WritePo(po), "x.po");
    ASSERT_TRUE(back.ok()) << back.error().ToString();
    EXPECT_EQ(back->header, po.header);
    EXPECT_EQ(back->HeaderField("Language"), "de");
    ASSERT_EQ(back->entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const PoEntry &x = po.entries[i], &y = back->entries[i];
        // Compares the eight fields in one step. A field added to PoEntry has to be added on both
        // sides, or its loss would go unseen.
        EXPECT_EQ(std::tie(x.comments, x.references, x.context, x.source, x.translation, x.fuzzy, x.previousSource, x.obsolete),
                  std::tie(y.comments, y.references, y.context, y.source, y.translation, y.fuzzy, y.previousSource, y.obsolete));
    }
}

}  // namespace
}  // namespace mw::tools
