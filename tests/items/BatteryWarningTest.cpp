// A battery tapped before the guard has his chips, in the real level 6 over
// the real content: with warnings before the loss the guard only warns, and
// the warnings are counted over the level's batteries together.
#include <gtest/gtest.h>

#include <string>

#include "characters/ExtraCharacter.h"
#include "items/ItemPickup_Batteries.h"
#include "story/Level.h"
#include "story/ScoreWindow.h"
#include "tests/feedback/RealGame.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

class BatteryWarningTest : public ::testing::Test {
protected:
    // Level 6 with the chips in hand, waiting for them to be given.
    void Open(RealGame& game, int warnings) {
        ASSERT_TRUE(game.ok());
        const std::string script = Walkthrough("level_06");
        ASSERT_TRUE(game.Play(script.substr(0, script.find("wait 0.8\ndrag")) + "wait 0.8\n"));
        for (const char* name : {"Battery1", "Battery2"}) {
            GameObject* b = game.Find(name);
            ASSERT_TRUE(b) << name;
            b->GetComponent<ItemPickup_Batteries>()->warningsBeforeLoss = warnings;
        }
        guard = Level::instance->extras[0]->dialogueBalloon.get();
        game.TakeHaptics();
    }
    bool Lost() const {
        auto* w = static_cast<ScoreWindow*>(UIManager::instance->scoreWindow.get());
        return w->anmtrWindow->GetBool("isShown") && !w->isRight;
    }
    bool GuardSays(const std::string& line) const {
        return guard->CurrentDialogue() == line && guard->anim->GetBool("isShown");
    }
    // Taps through the lines that follow and waits for the result.
    void PlayOn(RealGame& game) {
        for (int i = 0; i < 3; ++i) {
            game.Wait(1.6f);
            game.Tap(100, 700);
        }
        game.Wait(3);
    }

    DialogueBoxUI* guard = nullptr;
};

TEST_F(BatteryWarningTest, TheFirstTapIsAWarningAndTheSecondOnAnyBatteryLoses) {
    RealGame game(SavedAt(5, {"Chips", "Dove"}));
    Open(game, 1);
    const std::string warning = game.Find("Battery1")->GetComponent<ItemPickup_Batteries>()->warningLine;
    ASSERT_TRUE(game.TapObject("Battery1"));
    game.Wait(1);
    EXPECT_TRUE(GuardSays(warning));
    EXPECT_EQ(game.TakeHaptics(), (std::vector<HapticTypes>{HapticTypes::Warning}));
    EXPECT_TRUE(Level::instance->paused);  // still waiting for the chips
    EXPECT_EQ(ItemPickup_Batteries::WarningsGiven(), 1);
    PlayOn(game);
    EXPECT_FALSE(Lost());
    EXPECT_FALSE(guard->anim->GetBool("isShown"));  // the warning went after its seconds

    ASSERT_TRUE(game.TapObject("Battery2"));
    PlayOn(game);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(guard->CurrentDialogue(), "Hands off my batteries, thief!");
}

TEST_F(BatteryWarningTest, WithoutWarningsTheFirstTapLoses) {
    RealGame game(SavedAt(5, {"Chips", "Dove"}));
    Open(game, 0);
    ASSERT_TRUE(game.TapObject("Battery1"));
    PlayOn(game);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(ItemPickup_Batteries::WarningsGiven(), 0);
}

}  // namespace
}  // namespace mw::test
