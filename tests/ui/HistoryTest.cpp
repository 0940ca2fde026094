// The history of lines: what it lists, that opening it holds the story
// exactly where it was and closing it lets it go on, that its taps never
// move the story, and that a new level starts a new history.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/ui/ComfortsFixture.h"
#include "ui/HistoryWindow.h"
#include "ui/LineHistory.h"
#include "ui/StoryPause.h"

namespace mw::test {
namespace {

HistoryWindow* Window(ComfortsGame& game) {
    return game.engine().scene().FindObjectOfType<HistoryWindow>(true);
}

std::vector<std::string> Rows(HistoryWindow& w) {
    std::vector<std::string> out;
    for (const auto& r : w.rows)
        if (r && !r->text.empty()) out.push_back(r->text);
    return out;
}

TEST(HistoryTest, ListsTheLinesOfTheLevelSoFarWithTheirSpeakers) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.Frames(2);
    HistoryWindow* w = Window(game);
    ASSERT_TRUE(w);
    ASSERT_TRUE(game.TapObject("HistoryButton"));
    EXPECT_EQ(Rows(*w), std::vector<std::string>{"No lines yet."});
    ASSERT_TRUE(game.TapObject("Close"));

    game.PlayToTheDecision();
    ASSERT_TRUE(game.TapObject("HistoryButton"));
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"Vinnie: Another day, another empty pocket.",
                                                  "Big Lou: Kid. You look hungry.",
                                                  "Big Lou: Carry this bag across town. Don't open it."}));
    const std::string said = Accessibility::Get().TakeSnapshotJson();
    EXPECT_NE(said.find("Big Lou: Kid. You look hungry."), std::string::npos);
}

TEST(HistoryTest, OpenHoldsTheStoryExactlyAndClosingReturnsToIt) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.Wait(0.5f);  // the first line is typing
    Level* level = game.level();
    ASSERT_TRUE(level);
    ASSERT_TRUE(DialogueBoxUI::isTyping);
    DialogueBoxUI* balloon = nullptr;
    for (auto* b : game.engine().scene().FindObjectsOfType<DialogueBoxUI>())
        if (b->txtBalloon && b->txtBalloon->text == "Another day, another empty pocket.") balloon = b;
    ASSERT_TRUE(balloon);

    ASSERT_TRUE(game.TapObject("HistoryButton"));
    HistoryWindow* w = Window(game);
    ASSERT_TRUE(w && w->isOpen());
    const int visible = balloon->txtBalloon->visibleLength();
    const double time = game.engine().clock().time;
    const int cursor = level->currentDialogue();
    for (int i = 0; i < 5; ++i) game.Tap(540, 960);  // taps on the open overlay move nothing
    game.Wait(2);
    EXPECT_EQ(balloon->txtBalloon->visibleLength(), visible);
    EXPECT_EQ(game.engine().clock().time, time);
    EXPECT_EQ(level->currentDialogue(), cursor);
    EXPECT_TRUE(DialogueBoxUI::isTyping);

    ASSERT_TRUE(game.TapObject("Close"));  // the closing tap does not count as a tap on the story
    EXPECT_FALSE(w->isOpen());
    EXPECT_FALSE(StoryPause::Held());
    EXPECT_FLOAT_EQ(game.engine().clock().timeScale, 1);
    EXPECT_TRUE(DialogueBoxUI::isTyping);
    game.Wait(1.5f);
    EXPECT_FALSE(DialogueBoxUI::isTyping);  // typed on from where it stood
    EXPECT_EQ(balloon->txtBalloon->visibleLength(), balloon->txtBalloon->length());
    EXPECT_EQ(level->currentDialogue(), cursor);
}

TEST(HistoryTest, TheHistoryButtonsTapDoesNotMoveTheStoryOn) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.Wait(2);  // the first line typed out, waiting for a tap
    ASSERT_FALSE(DialogueBoxUI::isTyping);
    const int cursor = game.level()->currentDialogue();
    ASSERT_TRUE(game.TapObject("HistoryButton"));
    ASSERT_TRUE(game.TapObject("Close"));
    game.Wait(1);
    EXPECT_EQ(game.level()->currentDialogue(), cursor);
    game.Tap(540, 960);
    game.Wait(1);
    EXPECT_EQ(game.level()->currentDialogue(), cursor + 1);
}

TEST(HistoryTest, ANewLevelStartsANewHistory) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.PlayToTheDecision();
    EXPECT_EQ(LineHistory::lines().size(), 3u);
    ASSERT_TRUE(game.TapObject("Option1"));  // the wrong choice: the level is lost and retried
    game.Wait(1.3f);
    game.Tap(540, 960);
    game.Wait(1.3f);
    game.Tap(540, 960);
    game.Wait(3);
    ASSERT_TRUE(game.TapObject("Next"));
    game.Wait(3);
    ASSERT_FALSE(LineHistory::lines().empty());
    EXPECT_EQ(LineHistory::lines().size(), 1u);
    EXPECT_EQ(LineHistory::lines()[0].text, "Another day, another empty pocket.");
}

TEST(LineHistoryTest, ALevelGoingAwayClearsOnlyItsOwnLines) {
    LineHistory::Begin({1, 1});
    LineHistory::Add({1, 1}, "Vinnie", "Hm.", true);
    EXPECT_EQ(LineHistory::Format(LineHistory::lines()[0]), "Vinnie thinks: Hm.");
    LineHistory::End({2, 1});  // an older level destroyed after the new one began
    EXPECT_EQ(LineHistory::lines().size(), 1u);
    LineHistory::End({1, 1});
    EXPECT_TRUE(LineHistory::lines().empty());
}

}  // namespace
}  // namespace mw::test
