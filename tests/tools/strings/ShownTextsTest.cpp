// Whatever the game puts in its player's language is in the translators'
// files: the whole story played, the comfort panel stepped through every
// value and the empty history opened, every text looked up for translation
// must be a string `strings export` writes.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/RunScript.h"
#include "frontends/tools/strings/StoryStrings.h"
#include "platform/content/BoundedRead.h"
#include "platform/content/FileSource.h"
#include "platform/engine/Scene.h"
#include "platform/i18n/Strings.h"
#include "tests/support/TempStore.h"
#include "ui/ComfortSettingsPanel.h"
#include "ui/DialogueBoxUI.h"
#include "ui/HistoryWindow.h"
#include "ui/LineHistory.h"
#include "ui/ShownTexts.h"

namespace mw::tools {
namespace {

const std::string kContent = std::string(MW_SOURCE_DIR) + "/content";

// Tells words from bare symbols and numbers, which need no translation. The bytes are taken as
// unsigned because isalpha is undefined for negative values; in the default "C" locale the bytes
// of a character such as "≡" are not letters.
bool HasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c)) return true;
    return false;
}

TEST(ShownTextsTest, EveryTextTheGameTranslatesIsExported) {
    DiskFiles files;
    auto strings = CollectStrings(files, kContent);
    ASSERT_TRUE(strings.ok()) << strings.error().ToString();
    std::set<std::string> exported;
    for (const StoryString& s : *strings) exported.insert(s.source);
    // The listed texts are checked directly, so they are covered even if the run below does not
    // come to show them.
    for (const ShownText& t : kShownTexts) EXPECT_TRUE(exported.count(std::string(t.text))) << t.text;

    DialogueBoxUI::isTyping = false;
    test::TempStore store;
    // The host opens the store itself by its path, so the test's own hold on it is given up first.
    store.Close();
    GameOptions game;
    game.contentDir = kContent;
    game.storePath = store.path();
    game.eventsPath = store.dir() + "/events.jsonl";
    auto host = GameHost::Start(game);
    ASSERT_TRUE(host.ok()) << host.error().ToString();
    std::set<std::string> asked;
    // From here on each text looked up for translation is added to the local set, until the
    // recording is ended below.
    Strings::Get().RecordLookups(&asked);

    auto script = ReadFileBounded(std::string(MW_SOURCE_DIR) + "/scripts/story/walkthrough/story.txt", 1 << 20, "a script");
    ASSERT_TRUE(script.ok());
    auto steps = ParseRunScript(*script, "story.txt");
    ASSERT_TRUE(steps.ok()) << steps.error().ToString();
    HeadlessRunOptions run;
    run.steps = *steps;
    RunHeadless(**host, run);

    Scene& scene = (*host)->engine().scene();
    auto* panel = scene.FindObjectOfType<ComfortSettingsPanel>(true);
    ASSERT_TRUE(panel);
    panel->Open();
    for (int i = 0; i < 6; ++i) panel->NextTextSpeed(), panel->NextTextSize(), panel->ToggleReducedMotion();
    for (size_t i = 0; i < Strings::Get().Available().size(); ++i) panel->NextLanguage();
    panel->Close();
    // The story has filled the history by now. It must be empty when the window opens, or the text
    // for an empty history would not be looked up.
    LineHistory::Clear();
    auto* history = scene.FindObjectOfType<HistoryWindow>(true);
    ASSERT_TRUE(history);
    history->Open();
    history->Close();
    // Strings keeps a pointer to a local set. The host was declared earlier and so is destroyed
    // after that set, and a lookup made while it shuts down must not reach it.
    Strings::Get().RecordLookups(nullptr);

    // A run that ended early would look up few texts and pass the loop below with little checked.
    EXPECT_GT(asked.size(), 100u) << "the story was not played";
    for (const std::string& text : asked)
        if (HasLetters(text)) EXPECT_TRUE(exported.count(text)) << "shown, never exported: \"" << text << "\"";
}

}  // namespace
}  // namespace mw::tools
