// Level 1 played in German from a small translation: the player reads
// German lines, captions and hints, while the analytics names and the saved
// keys are the English run's; outdated entries show English.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/RunScript.h"
#include "platform/content/BoundedRead.h"
#include "platform/content/FileSource.h"
#include "platform/content/JsonReader.h"
#include "platform/i18n/Strings.h"
#include "platform/services/Accessibility.h"
#include "tests/support/TempStore.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Scene.h"
#include "ui/ComfortSettings.h"
#include "ui/ComfortSettingsPanel.h"
#include "ui/DialogueBoxUI.h"

namespace mw::test {
namespace {

namespace fs = std::filesystem;

// Translations of about the sources' length, so the scripted taps fall as in English.
const char* kGerman = R"(msgid ""
msgstr ""
"Language: de\n"
"Content-Type: text/plain; charset=UTF-8\n"

msgctxt "level_01/line/a"
msgid "Day three without pizza."
msgstr "Tag drei ohne Pizza."

msgctxt "level_01/line/b"
msgid "My fridge has one item. It moved."
msgstr "Im Kühlschrank liegt was. Es lebt."

msgctxt "level_01/line/c"
msgid "I need money. Where's my wallet?"
msgstr "Ich brauche Geld. Wo ist sie nur?"

#, fuzzy
#| msgid "Too bright to see."
msgctxt "level_01/line/d"
msgid "Too bright to find anything."
msgstr "Zu hell zum Suchen."

msgctxt "level_01/line/e"
msgid "Empty. As usual!"
msgstr "Leer. Wie immer!"

msgctxt "level_01/option/f"
msgid "Get a job"
msgstr "Arbeit suchen"

msgctxt "level_01/hint/g"
msgid "Tap the light"
msgstr "Tippe aufs Licht"

msgctxt "ui/label/h"
msgid "Text speed"
msgstr "Texttempo"

msgctxt "ui/label/i"
msgid "Fast"
msgstr "Schnell"

msgctxt "ui/result/j"
msgid "You won."
msgstr "Gewonnen."
)";

// What one run leaves behind: the trace lines parsed in the order written, and the announcements
// as a set, so one seen on several polls counts once and their order is lost.
struct Played {
    std::vector<Value> trace;
    std::set<std::string> announced;
};

// The game plays from a copy of the real content whose strings folder holds nothing but kGerman,
// so a change to the shipped translations cannot move the expected texts.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A static flag outlives the game that set it, so one left on by an earlier test in this
        // process would carry over into this one.
        DialogueBoxUI::isTyping = false;
        // The process id keeps test processes running side by side out of each other's folder;
        // tests within one process share the name, hence the remove before the copy.
        dir_ = fs::temp_directory_path() / ("mw-language-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(fs::path(MW_SOURCE_DIR) / "content", dir_, fs::copy_options::recursive);
        fs::remove_all(dir_ / "strings");
        fs::create_directories(dir_ / "strings");
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // game reads it.
        std::ofstream(dir_ / "strings" / "de.po") << kGerman;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays level 1 from its walkthrough script in a fresh store and returns what was traced and
    // announced. An empty lang leaves the choice to the saved preferences. Since it returns a
    // value, gtest's ASSERT macros cannot be used here: failures are recorded with EXPECT, and a
    // run that could not start comes back empty.
    Played Play(const std::string& lang, std::vector<std::pair<std::string, PrefValue>> saved = {}) {
        Played run;
        TempStore store;
        for (const auto& [k, v] : saved) store.store().Set(k, v);
        // Closed first, because the game opens the same file by its path.
        store.Close();
        std::FILE* out = std::tmpfile();
        {
            // This inner block ends the host and then the tracer before the trace is read back
            // below.
            RunTracer tracer(out, "");
            GameOptions game;
            game.contentDir = dir_.string();
            game.storePath = store.path();
            game.language = lang;
            auto host = GameHost::Start(game);
            EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().ToString());
            if (!host.ok()) return run;
            auto text = ReadFileBounded(std::string(MW_SOURCE_DIR) + "/scripts/story/walkthrough/level_01.txt", 1 << 20, "a script");
            EXPECT_TRUE(text.ok());
            auto steps = ParseRunScript(text.ok() ? *text : std::string(), "level_01.txt");
            EXPECT_TRUE(steps.ok()) << (steps.ok() ? "" : steps.error().ToString());
            if (!steps.ok()) return run;
            HeadlessRunOptions options;
            options.steps = *steps;
            // Used as a hook, not as a stop condition: it returns false, so it does not end the
            // run, and each call gathers the announcements pending at that moment.
            options.until = [&run] {
                for (const std::string& a : Accessibility::Get().pendingAnnouncements()) run.announced.insert(a);
                return false;
            };
            RunHeadless(**host, options);
        }
        std::rewind(out);
        // A trace line has to fit in 16,383 characters, newline included; a longer one would reach
        // ParseJson in pieces. Lines that do not parse are left out of the result.
        char buf[16384];
        while (std::fgets(buf, sizeof buf, out))
            if (auto v = ParseJson(buf, "trace"); v.ok()) run.trace.push_back(std::move(*v));
        std::fclose(out);
        return run;
    }

    // Each line of `kind` as "field=value" for the fields named.
    static std::vector<std::string> Of(const Played& run, const std::string& kind, const char* key) {
        // Just the value comes back, without the field's name. A line of this kind that lacks the
        // field, or holds something other than a string there, adds nothing, so the result can be
        // shorter than the number of such lines.
        std::vector<std::string> out;
        for (const Value& v : run.trace)
            if (v.Find("kind")->AsString() == kind)
                if (const Value* f = v.Find(key); f && f->IsString()) out.push_back(f->AsString());
        return out;
    }
    static std::vector<std::string> Captions(const Played& run) {
        std::vector<std::string> out;
        for (const Value& v : run.trace)
            if (v.Find("kind")->AsString() == "options")
                for (const Value& c : v.Find("captions")->items()) out.push_back(c.AsString());
        return out;
    }
    // Repeated keys are kept, in order, so comparing two runs compares the sequence of their store
    // lines and not just which keys occur.
    static std::vector<std::string> StoreKeys(const Played& run) {
        std::vector<std::string> out;
        for (const Value& v : run.trace)
            if (v.Find("kind")->AsString() == "store") out.push_back(v.Find("key")->AsString());
        return out;
    }

    fs::path dir_;
};

TEST_F(LanguageTest, GermanShowsWhileAnalyticsAndSavedKeysStayEnglish) {
    const Played en = Play("");
    const Played de = Play("de");
    const std::vector<std::string> enLines = Of(en, "line", "text"), deLines = Of(de, "line", "text");
    ASSERT_GE(deLines.size(), 6u);
    ASSERT_EQ(deLines.size(), enLines.size());
    EXPECT_EQ(deLines[0], "Tag drei ohne Pizza.");
    EXPECT_EQ(deLines[1], "Im Kühlschrank liegt was. Es lebt.");
    EXPECT_EQ(deLines[2], "Ich brauche Geld. Wo ist sie nur?");
    // Outdated (fuzzy) and a source that has changed since: English, line by line.
    EXPECT_EQ(deLines[3], "Too bright to find anything.");
    // kGerman translates "Empty. As usual!", but the story line ends in a full stop. The source
    // has to match exactly, so the entry is not used.
    EXPECT_EQ(deLines[5], "Empty. As usual.");
    EXPECT_EQ(deLines.back(), enLines.back());
    EXPECT_EQ(Of(de, "line_shown", "text").front(), "Tag drei ohne Pizza.");
    EXPECT_EQ(Captions(de), (std::vector<std::string>{"Arbeit suchen", "Sleep more"}));
    EXPECT_EQ(Captions(en), (std::vector<std::string>{"Get a job", "Sleep more"}));
    ASSERT_EQ(Of(de, "result", "text").size(), 1u);
    // rfind with position 0 is a prefix test: the result text may go on after its first sentence,
    // and that part is not compared.
    EXPECT_EQ(Of(de, "result", "text")[0].rfind("Gewonnen.", 0), 0u) << Of(de, "result", "text")[0];
    EXPECT_EQ(Of(en, "result", "text")[0].rfind("You won.", 0), 0u);
    // Screen readers hear what is shown.
    EXPECT_TRUE(de.announced.count("Tippe aufs Licht")) << "the hint";
    EXPECT_TRUE(de.announced.count("Arbeit suchen"));
    EXPECT_FALSE(de.announced.count("Tap the light"));
    EXPECT_TRUE(en.announced.count("Tap the light"));

    const std::vector<std::string> enEvents = Of(en, "analytics", "name"), deEvents = Of(de, "analytics", "name");
    EXPECT_EQ(deEvents, enEvents);
    EXPECT_NE(std::find(deEvents.begin(), deEvents.end(), "000_1_Get a job"), deEvents.end());
    EXPECT_EQ(StoreKeys(de), StoreKeys(en));
}

TEST_F(LanguageTest, TheSavedChoiceIsReadAndTheRunsOwnLeavesItAlone) {
    // The saved choice plays in German; --lang en for one run does not change it.
    const Played saved = Play("", {{std::string(ComfortSettings::kLanguageKey), PrefValue(std::string("de"))}});
    EXPECT_EQ(Of(saved, "line", "text").front(), "Tag drei ohne Pizza.");
    for (const std::string& key : StoreKeys(saved)) EXPECT_NE(key, ComfortSettings::kLanguageKey);

    // The folder has no qps.po: the pseudo-language is made from the English text, so it needs no
    // file.
    const Played pseudo = Play("qps");
    EXPECT_EQ(Of(pseudo, "line", "text").front(), Strings::Pseudo("Day three without pizza."));
}

TEST_F(LanguageTest, TheComfortPanelShowsItsWordsInTheLanguageAndChangesItInPlay) {
    TempStore store;
    store.Close();
    GameOptions game;
    game.contentDir = dir_.string();
    game.storePath = store.path();
    game.language = "de";
    auto host = GameHost::Start(game);
    ASSERT_TRUE(host.ok()) << host.error().ToString();
    (*host)->Step();
    auto* panel = (*host)->engine().scene().FindObjectOfType<ComfortSettingsPanel>(true);
    ASSERT_TRUE(panel);
    panel->Open();
    panel->NextTextSpeed();
    EXPECT_EQ(panel->txtTextSpeed->text, "Schnell");
    EXPECT_EQ((*host)->store().GetString("TextSpeed"), "fast");  // saved values stay English
    auto labels = [&] {
        std::vector<std::string> out;
        for (const Text* t : panel->panel->GetComponentsInChildren<Text>(true)) out.push_back(t->text);
        return out;
    };
    auto has = [](const std::vector<std::string>& v, const char* s) { return std::find(v.begin(), v.end(), s) != v.end(); };
    EXPECT_TRUE(has(labels(), "Texttempo"));
    EXPECT_EQ(Accessibility::Get().pendingAnnouncements().back(), "Text speed: Schnell");
    // Stepping on to the pseudo-language re-reads every word from its English.
    panel->NextLanguage();
    EXPECT_EQ(Strings::Get().language(), "qps");
    // Unlike the language given for the run, a choice made in the panel is saved.
    EXPECT_EQ((*host)->store().GetString(ComfortSettings::kLanguageKey), "qps");
    // Compared with the accented English and not with an accented "Texttempo": a panel that
    // translated the words it was showing would fail here.
    EXPECT_TRUE(has(labels(), Strings::Pseudo("Text speed").c_str()));
    EXPECT_EQ(panel->txtTextSpeed->text, Strings::Pseudo("Fast"));
}

TEST_F(LanguageTest, TheLanguageSettingSavesUnderItsKeyAndStepsThroughTheContentsLanguages) {
    TempStore store;
    Strings::Get().AttachDisk(dir_.string());
    // These calls return an error or nothing, so ASSERT_FALSE means success.
    ASSERT_FALSE(Strings::Get().Start(""));
    EXPECT_EQ(Strings::Get().language(), "en");
    EXPECT_EQ(Strings::Get().Available(), (std::vector<std::string>{"en", "de", "qps"}));
    EXPECT_EQ(ComfortSettings::NextLanguage(), "de");
    ComfortSettings::SaveLanguage("de");
    EXPECT_EQ(store.store().GetString(ComfortSettings::kLanguageKey), "de");
    // SaveLanguage takes effect at once as well as being stored; no Start is needed in between.
    EXPECT_EQ(Tr("Get a job"), "Arbeit suchen");
    // NextLanguage looks ahead without switching: it gives qps here, and again as the argument in
    // the next statement. Had it moved on, that statement would save en.
    EXPECT_EQ(ComfortSettings::NextLanguage(), "qps");
    ComfortSettings::SaveLanguage(ComfortSettings::NextLanguage());
    EXPECT_EQ(ComfortSettings::NextLanguage(), "en");

    // Read back as a new start would.
    store.Reopen();
    ASSERT_FALSE(Strings::Get().Start(""));
    EXPECT_EQ(Strings::Get().language(), "qps");
    // A saved language the content no longer has reads as English.
    ComfortSettings::SaveLanguage("fr");
    EXPECT_EQ(Strings::Get().language(), "en");
    // Stepping goes on from the language shown, English, not from the saved fr, which has no place
    // in the list.
    EXPECT_EQ(ComfortSettings::NextLanguage(), "de");
    // A --lang check names what the content has.
    auto bad = Strings::CheckChoice(DiskFiles(), dir_.string(), "fr");
    ASSERT_TRUE(bad);
    EXPECT_NE(bad->message.find("en, de, qps"), std::string::npos) << bad->message;
    EXPECT_FALSE(Strings::CheckChoice(DiskFiles(), dir_.string(), "de"));
    // Strings is one shared object, and TearDown deletes the folder it was attached to, so it has
    // to let go before the test ends.
    Strings::Get().Detach();
}

}  // namespace
}  // namespace mw::test
