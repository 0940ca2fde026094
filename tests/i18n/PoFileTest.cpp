// The translators' PO files: what gettext writes reads back whole, and a
// broken file is refused with its line, never half-read.
#include <gtest/gtest.h>

#include <string>

#include "platform/i18n/PoFile.h"
#include "platform/i18n/Strings.h"

namespace mw::test {
namespace {

const char* kGood = R"(# German translation
msgid ""
msgstr ""
"Language: de\n"
"Content-Type: text/plain; charset=UTF-8\n"

#. Vinnie, level_01, beat Intro
#: content/scripts/level_01.story:23
msgctxt "level_01/line/1a2b3c4d"
msgid "Day three without pizza."
msgstr "Tag drei ohne Pizza."

#, fuzzy
#| msgid "My fridge has one item."
msgctxt "level_01/line/00000001"
msgid "My fridge has one item. It moved."
msgstr "Mein Kühlschrank hat eins."

msgctxt "ui/label/00000002"
msgid ""
"Two \"lines\"\n"
"and a\ttab \\ here"
msgstr "Zwei"
" Zeilen"

msgid "Untranslated"
msgstr ""

#~ msgctxt "level_01/line/00000003"
#~ msgid "Gone."
#~ msgstr "Weg."
)";

TEST(PoFileTest, ReadsWhatGettextWrites) {
    auto po = PoFile::Parse(kGood, "de.po");
    ASSERT_TRUE(po.ok()) << po.error().ToString();
    EXPECT_EQ(po->HeaderField("Language"), "de");
    // Five entries after the header, which is not counted: fuzzy, untranslated and obsolete ones
    // are kept here and left for the table to pass over.
    ASSERT_EQ(po->entries.size(), 5u);
    const PoEntry& first = po->entries[0];
    EXPECT_EQ(first.context, "level_01/line/1a2b3c4d");
    EXPECT_EQ(first.source, "Day three without pizza.");
    EXPECT_EQ(first.translation, "Tag drei ohne Pizza.");
    // The marker and its space are stripped. "# German translation" belongs to the header's block
    // and does not turn up here.
    EXPECT_EQ(first.comments, std::vector<std::string>{"Vinnie, level_01, beat Intro"});
    EXPECT_EQ(first.references, std::vector<std::string>{"content/scripts/level_01.story:23"});
    EXPECT_FALSE(first.fuzzy);
    EXPECT_EQ(first.line, 7);  // where the entry begins: its first comment
    EXPECT_TRUE(po->entries[1].fuzzy);
    EXPECT_EQ(po->entries[1].previousSource, "My fridge has one item.");
    // An empty msgid followed by quoted lines is one text: the pieces are joined and the escapes
    // decoded, so the line break comes from \n and not from the break in the file.
    EXPECT_EQ(po->entries[2].source, "Two \"lines\"\nand a\ttab \\ here");
    EXPECT_EQ(po->entries[2].translation, "Zwei Zeilen");
    EXPECT_EQ(po->entries[3].translation, "");
    EXPECT_TRUE(po->entries[4].obsolete);
    EXPECT_EQ(po->entries[4].translation, "Weg.");
}

TEST(PoFileTest, RefusesBrokenFilesWithTheirLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* reason;
    };
    const Case cases[] = {
        {"msgid \"a\"\n", "1", "msgid without a msgstr"},
        {"msgstr \"a\"\n", "1", "msgstr without a msgid"},
        {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"\"\n", "2", "a second msgid"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", "3", "a second msgstr"},
        {"msgid \"a\nmsgstr \"b\"\n", "1", "quoted string"},
        {"msgid a\nmsgstr \"b\"\n", "1", "quoted string"},
        {"msgid \"a\\q\"\nmsgstr \"b\"\n", "1", "unknown escape"},
        {"msgid \"a\" \"b\"\nmsgstr \"b\"\n", "1", "quote inside"},
        {"msgid \"a\\\"\nmsgstr \"b\"\n", "1", "lone backslash"},
        {"\"stray\"\n", "1", "no msgid"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgtxt \"c\"\n", "4", "unknown keyword 'msgtxt'"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n", "2", "plural"},
        {"msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"\"\nmsgstr \"\"\n", "4", "a second header"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgctxt \"x\"\n", "3", "an entry without a msgid"},
    };
    for (const Case& c : cases) {
        auto po = PoFile::Parse(c.text, "content/strings/de.po");
        ASSERT_FALSE(po.ok()) << c.text;
        EXPECT_EQ(po.error().file, "content/strings/de.po") << c.text;
        EXPECT_EQ(po.error().where, c.where) << c.text << " -> " << po.error().ToString();
        EXPECT_NE(po.error().message.find(c.reason), std::string::npos) << c.text << " -> " << po.error().ToString();
    }
    // The guards are not too strict: the smallest file reads.
    auto minimal = PoFile::Parse("msgid \"a\"\nmsgstr \"b\"", "x.po");
    // No header, no context and no newline at the end are needed.
    ASSERT_TRUE(minimal.ok()) << minimal.error().ToString();
    EXPECT_EQ(minimal->entries.size(), 1u);
}

TEST(PoFileTest, TheTableTakesOnlyCurrentTranslations) {
    Strings& s = Strings::Get();
    ASSERT_FALSE(s.UseText("de", kGood, "de.po"));
    EXPECT_EQ(s.language(), "de");
    EXPECT_EQ(Tr("Day three without pizza."), "Tag drei ohne Pizza.");
    EXPECT_EQ(Tr("My fridge has one item. It moved."), "My fridge has one item. It moved.");  // fuzzy
    // An empty translation counts as none; taken literally it would show the player a blank.
    EXPECT_EQ(Tr("Untranslated"), "Untranslated");
    EXPECT_EQ(Tr("Not in the file"), "Not in the file");
    EXPECT_EQ(Tr("Gone."), "Gone.");  // obsolete
    // Tools that judge what a text says find its English again.
    EXPECT_EQ(s.SourceOf("Tag drei ohne Pizza."), "Day three without pizza.");
    // Text the table does not know comes back unchanged.
    EXPECT_EQ(s.SourceOf("Not in the file"), "Not in the file");
    // A broken file leaves nothing of the language behind.
    EXPECT_TRUE(s.UseText("de", "msgid \"Day three without pizza.\"\n", "bad.po"));
    // The failed load does not keep the German read just before: the language falls back to
    // English and the lookups with it.
    EXPECT_EQ(s.language(), "en");
    EXPECT_EQ(Tr("Day three without pizza."), "Day three without pizza.");
    s.Detach();
}

TEST(PoFileTest, PseudoLanguageAccentsAndLengthens) {
    const std::string p = Strings::Pseudo("Day three without pizza");
    EXPECT_EQ(p.rfind("[Ðáý ţĥŕéé ŵíţĥóúţ ƥížžá", 0), 0u) << p;
    EXPECT_EQ(p.back(), ']');
    // 23 characters, 10 of padding (40 % rounded up), in the brackets.
    EXPECT_NE(p.find("ƥížžá·~·~·~·~·~]"), std::string::npos) << p;
    EXPECT_EQ(Strings::Pseudo(""), "");  // nothing shows: nothing to lengthen
    EXPECT_EQ(Strings::Pseudo("\xE2\x96\xB2"), "\xE2\x96\xB2");  // a symbol (an arrow) and a number read as they are
    // With no letters there is nothing to accent, and such text gets neither brackets nor padding;
    // "No 1!" below has letters and changes.
    EXPECT_EQ(Strings::Pseudo("100%"), "100%");
    Strings& s = Strings::Get();
    ASSERT_FALSE(s.Use("qps"));
    EXPECT_EQ(Tr("No 1!"), Strings::Pseudo("No 1!"));
    // The way back works for the pseudo-language too, though no file lists these pairs.
    EXPECT_EQ(s.SourceOf(Tr("Drag the taser onto Vinnie")), "Drag the taser onto Vinnie");
    // A code that is not one of the languages is refused, and the table returns to English instead
    // of staying in qps.
    EXPECT_TRUE(s.Use("../../etc/passwd"));
    EXPECT_EQ(s.language(), "en");
    EXPECT_EQ(Tr("No 1!"), "No 1!");
    s.Detach();
}

}  // namespace
}  // namespace mw::test
