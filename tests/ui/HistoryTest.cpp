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

// A drag over the list moves the lines with it, a line per row travelled, by
// finger or mouse; it is said once it lets go; a drag begun off the list is
// no scroll.
TEST(HistoryTest, DraggingTheListScrollsItWithThePointer) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.PlayToTheDecision();
    for (int i = 4; i <= 12; ++i) LineHistory::Add(game.level()->id(), "Vinnie", "Line " + std::to_string(i), false);
    ASSERT_EQ(LineHistory::lines().size(), 12u);
    ASSERT_TRUE(game.TapObject("HistoryButton"));
    HistoryWindow* w = Window(game);
    ASSERT_TRUE(w && w->isOpen());
    ASSERT_EQ(w->firstLine(), 4);  // the newest at the bottom
    const Vec2 row3 = w->rows[3]->GetComponent<RectTransform>()->ScreenPosition();
    const float pitch = row3.y - w->rows[4]->GetComponent<RectTransform>()->ScreenPosition().y;
    ASSERT_GT(pitch, 10);
    const Vec2 title = game.engine().scene().FindObjectOfType<HistoryWindow>(true)->panel->Find("Title")
                           ->GetComponent<RectTransform>()->ScreenPosition();

    struct Case {
        const char* what;
        bool mouse;
        Vec2 from;
        float rows;  // travelled; down the screen is negative
        int midway;  // the first line half way there; -1: not looked at
        int after;   // from where the case before left it
    };
    const Case cases[] = {
        {"a finger down two rows shows earlier lines, following it", false, row3, -2, 3, 2},
        {"the mouse up three rows shows later ones, up to the newest", true, row3, 3, 4, 4},
        {"a finger down one row", false, row3, -1, -1, 3},
        {"a drag begun on the title scrolls nothing", false, title, -3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Accessibility::Get().TakeSnapshotJson();
        const int before = w->firstLine();
        auto at = [&](float rows) { return Vec2{c.from.x, c.from.y + rows * pitch}; };
        if (c.mouse) game.host().input().MouseDown(0, at(0));
        else game.host().input().TouchDown(0, at(0));
        game.Frames(1);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            const float rows = c.rows * static_cast<float>(i) / steps;
            if (c.mouse) game.host().input().MouseMove(at(rows));
            else game.host().input().TouchMove(0, at(rows));
            game.Frames(1);
            if (i == steps / 2 && c.midway >= 0) {
                EXPECT_EQ(w->firstLine(), c.midway) << "half way";
            }
        }
        const std::string whileDragging = Accessibility::Get().TakeSnapshotJson();
        if (c.mouse) game.host().input().MouseUp(0, at(c.rows));
        else game.host().input().TouchUp(0, at(c.rows));
        game.Frames(2);
        EXPECT_EQ(w->firstLine(), c.after);
        ASSERT_FALSE(Rows(*w).empty());
        EXPECT_EQ(Rows(*w)[0], LineHistory::Format(LineHistory::lines()[static_cast<size_t>(c.after)]));
        const std::string said = Accessibility::Get().TakeSnapshotJson();
        EXPECT_EQ(whileDragging.find("\"announcements\":[\"Vinnie"), std::string::npos) << "not said row by row";
        if (c.after != before) {
            EXPECT_NE(said.find(Rows(*w)[0]), std::string::npos) << "said once let go";
        }
        EXPECT_TRUE(w->isOpen());
    }
    EXPECT_TRUE(StoryPause::Held()) << "dragging never closes the list nor moves the story";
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
