// The words a scene is built with (the hub's poster) and the names of the
// buttons a screen reader offers are in the player's language, as the lines
// are; the pseudo-language shows any that would stay English.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontends/host/GameHost.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Scene.h"
#include "platform/i18n/Strings.h"
#include "platform/services/Accessibility.h"
#include "story/LevelManager.h"
#include "tests/support/TempStore.h"
#include "ui/DialogueBoxUI.h"

namespace mw::test {
namespace {

TEST(BuiltTextsTest, TheHubsPosterAndTheOfferedButtonsShowInTheLanguage) {
    DialogueBoxUI::isTyping = false;
    Accessibility::Get().Reset();
    TempStore store;
    store.Close();
    GameOptions game;
    game.contentDir = std::string(MW_SOURCE_DIR) + "/content";
    game.storePath = store.path();
    game.eventsPath = store.dir() + "/events.jsonl";
    game.language = std::string(Strings::kPseudo);
    auto host = GameHost::Start(game);
    ASSERT_TRUE(host.ok()) << host.error().ToString();
    for (int i = 0; i < 5; ++i) (*host)->Step();
    const std::string offered = Accessibility::Get().TakeSnapshotJson();
    EXPECT_NE(offered.find(Strings::Pseudo("Settings")), std::string::npos) << offered;
    EXPECT_EQ(offered.find("\"Settings\""), std::string::npos) << offered;

    ASSERT_TRUE(LevelManager::instance.get());
    LevelManager::instance->LoadPD();
    for (int i = 0; i < 5; ++i) (*host)->Step();
    std::vector<std::string> shown;
    for (const Text* t : (*host)->engine().scene().FindObjectsOfType<Text>()) shown.push_back(t->text);
    auto has = [&](const std::string& s) { return std::find(shown.begin(), shown.end(), s) != shown.end(); };
    EXPECT_TRUE(has(Strings::Pseudo("MOST WANTED")));
    EXPECT_TRUE(has(Strings::Pseudo("THE MIME")));
    EXPECT_FALSE(has("MOST WANTED"));
}

}  // namespace
}  // namespace mw::test
