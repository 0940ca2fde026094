// The first level's dark room: once the light is out, its hint has been
// followed and the wallet's takes over; lit again, the wallet's goes too.
#include <gtest/gtest.h>

#include <string>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/RunScript.h"
#include "items/Lightbulb.h"
#include "platform/engine/Scene.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "tests/support/FreshServices.h"

namespace mw {
namespace {

TEST(DarkRoomHintsTest, TheLightsHintGoesWithTheLightAndTheWalletsComesWithTheDark) {
    test::FreshServices services;
    GameOptions game;
    game.contentDir = std::string(MW_SOURCE_DIR) + "/content";
    game.memoryStore = true;
    auto host = GameHost::Start(game);
    ASSERT_TRUE(host.ok()) << host.error().ToString();
    // The lines up to the light, as the walkthrough plays them.
    auto steps = ParseRunScript("wait 0.5\nwait 1.6\ntap 100 700\nwait 1.6\ntap 100 700\nwait 1.6\ntap 100 700\nwait 1.6\n"
                                "tap 100 700\nwait 0.5\n",
                                "script");
    ASSERT_TRUE(steps.ok());
    HeadlessRunOptions run;
    run.steps = *steps;
    ASSERT_EQ(RunHeadless(**host, run), 0);
    Level* current = LevelManager::instance ? LevelManager::instance->currentLevel.get() : nullptr;
    ASSERT_TRUE(current);
    GameObject* level = &current->gameObject();
    GameObject* tapLight = level->Find("Hints/TapBulb");
    GameObject* tapWallet = level->Find("Hints/TapWallet");
    Lightbulb* bulb = level->Find("Bulb")->GetComponent<Lightbulb>();
    ASSERT_TRUE(tapLight && tapWallet && bulb);
    EXPECT_TRUE(tapLight->activeSelf());
    EXPECT_FALSE(tapWallet->activeSelf());

    bulb->SetLight(false, true);
    EXPECT_FALSE(tapLight->activeSelf());
    EXPECT_TRUE(tapWallet->activeSelf());

    bulb->SetLight(true, true);  // lit again: neither asks any more
    EXPECT_FALSE(tapLight->activeSelf());
    EXPECT_FALSE(tapWallet->activeSelf());
}

}  // namespace
}  // namespace mw
