// Keyboard play: Space and Enter move the story on like a tap, 1 and 2
// choose the options, Tab moves the focus and Enter presses what it is on.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/Accessibility.h"
#include "story/SaveManager.h"
#include "tests/ui/ComfortsFixture.h"
#include "ui/HistoryWindow.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// The first level's three lines with keys alone: each line is completed and
// then moved on from, as with two taps.
void KeysToTheDecision(ComfortsGame& game) {
    for (int i = 0; i < 3; ++i) {
        game.Wait(i == 0 ? 0.5f : 0.3f);
        game.Key(i % 2 ? "return" : "space");
        game.Wait(1.0f);
        game.Key(i % 2 ? "space" : "return");
    }
    game.Wait(1.0f);
}

bool OptionsShown(ComfortsGame&) {
    GameplayWindow* hud = UIManager::Hud();
    return hud && hud->optionsHolder && hud->optionsHolder->GetBool("isShown");
}

TEST(KeyboardTest, SpaceAndEnterPlayTheLinesAndTwoChoosesTheSecondOption) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.Key("2");  // no options yet: nothing to choose
    KeysToTheDecision(game);
    EXPECT_EQ(game.level()->currentDialogue(), 3);
    ASSERT_TRUE(OptionsShown(game));
    game.Key("2");
    EXPECT_FALSE(OptionsShown(game));
    EXPECT_EQ(game.level()->noGivenItems, 1);
    EXPECT_EQ(game.level()->anmtr->GetInteger("Option"), 1);
    EXPECT_EQ(SaveManager::LoadAlliance(), Factions::NONE);  // the wrong choice saves no flag
}

TEST(KeyboardTest, OneChoosesTheFirstOption) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    KeysToTheDecision(game);
    game.Key("1");
    EXPECT_EQ(game.level()->anmtr->GetInteger("Option"), 0);
    EXPECT_EQ(SaveManager::LoadAlliance(), Factions::RED_DRAGONS);
}

TEST(KeyboardTest, TabFocusesTheOfferedElementsAndEnterPressesTheFocusedOne) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    KeysToTheDecision(game);
    Accessibility& a = Accessibility::Get();
    std::string focused;
    for (int i = 0; i < 8 && focused != "Walk away"; ++i) {
        game.Key("tab");
        for (const auto& e : a.elements())
            if (e.id == a.FocusedId()) focused = e.label;
    }
    ASSERT_EQ(focused, "Walk away");
    // Shift+Tab goes back one and Tab returns.
    const int walkAway = a.FocusedId();
    game.host().input().KeyDown("shift");
    game.Key("tab");
    EXPECT_NE(a.FocusedId(), walkAway);
    game.host().input().KeyUp("shift");
    game.Key("tab");
    ASSERT_EQ(a.FocusedId(), walkAway);
    game.Key("return");
    game.Frames(1);
    EXPECT_FALSE(OptionsShown(game));
    EXPECT_EQ(game.level()->anmtr->GetInteger("Option"), 1);
}

TEST(KeyboardTest, EnterOnTheFocusedHistoryButtonOpensItInsteadOfMovingOn) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.Wait(2);  // the first line typed out, waiting
    const int cursor = game.level()->currentDialogue();
    Accessibility& a = Accessibility::Get();
    std::string focused;
    for (int i = 0; i < 6 && focused != "History"; ++i) {
        game.Key("tab");
        for (const auto& e : a.elements())
            if (e.id == a.FocusedId()) focused = e.label;
    }
    ASSERT_EQ(focused, "History");
    game.Key("return");
    game.Frames(1);
    HistoryWindow* w = game.engine().scene().FindObjectOfType<HistoryWindow>(true);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isOpen());
    game.Key("escape");
    EXPECT_FALSE(w->isOpen());
    game.Wait(1);
    EXPECT_EQ(game.level()->currentDialogue(), cursor);
}

// "Continue" is in the Tab order while a line waits, and Enter on it is the tap.
TEST(KeyboardTest, EnterOnAFocusedContinueMovesTheStoryOn) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.Wait(2);  // the first line typed out, waiting
    const int cursor = game.level()->currentDialogue();
    Accessibility& a = Accessibility::Get();
    std::string focused;
    for (int i = 0; i < 6 && focused != "Continue"; ++i) {
        game.Key("tab");
        for (const auto& e : a.elements())
            if (e.id == a.FocusedId()) focused = e.label;
    }
    ASSERT_EQ(focused, "Continue");
    game.Wait(1);
    EXPECT_EQ(game.level()->currentDialogue(), cursor) << "focusing presses nothing";
    game.Key("return");
    game.Wait(1);
    EXPECT_EQ(game.level()->currentDialogue(), cursor + 1);
    EXPECT_EQ(a.FocusedId(), 0) << "the focus went with its element";
}

}  // namespace
}  // namespace mw::test
