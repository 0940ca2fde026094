// The result window in the real story over the real content: the ending
// card after the last level, the result said in words, and NEXT taking no
// tap before it comes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/ScoreWindow.h"
#include "tests/feedback/RealGame.h"
#include "ui/FadeWindow.h"
#include "ui/StoryPause.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

class ScoreWindowEndingTest : public ::testing::Test {
protected:
    ScoreWindow* Result() { return static_cast<ScoreWindow*>(UIManager::instance->scoreWindow.get()); }
    FadeWindow* Fade() { return UIManager::instance->fadeWindow.get(); }
    bool ResultShown() { return Result()->anmtrWindow->GetBool("isShown"); }
    std::string CardText() { return Fade()->fadeText->text + "|" + Fade()->fadeSubText->text; }
    bool Covered() { return Fade()->anmtrWindow->GetBool("isShown"); }
    std::string Loaded() { return LevelManager::instance->currentLevel->gameObject().name; }
    int Saved(RealGame& game) { return game.host().store().GetInt("CurrentLevel"); }
    // Frames until the result window is up, at most `seconds`.
    bool UntilResult(RealGame& game, float seconds = 10) {
        for (int i = 0; i < seconds * 60 && !ResultShown(); ++i) game.Frames(1);
        return ResultShown();
    }
};

TEST_F(ScoreWindowEndingTest, AfterTheLastLevelNextHoldsTheEndingCardUntilATapThenTheStoryStartsAgain) {
    RealGame game(SavedAt(7, {"Battery", "Dove"}, 1));
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play(Before(Walkthrough("level_08"), "tap-object Next")));
    ASSERT_TRUE(ResultShown());
    ASSERT_EQ(Loaded(), "level_08");
    game.TakeAnnouncements();
    ASSERT_TRUE(game.TapObject("Next"));
    EXPECT_EQ(Saved(game), 8);  // the number advances as after any level
    game.Wait(0.5f);
    const std::string card = "THE END|Vinnie runs the town now. Chief Doyle is still looking.";
    EXPECT_TRUE(Result()->ShowingEnding());
    EXPECT_TRUE(Covered());
    EXPECT_EQ(CardText(), card);
    EXPECT_EQ(Fade()->fadeColor(), Color::Black());
    EXPECT_FALSE(ResultShown());
    const std::vector<std::string> said = game.TakeAnnouncements();
    EXPECT_NE(std::find(said.begin(), said.end(), "THE END. Vinnie runs the town now. Chief Doyle is still looking."),
              said.end());
    EXPECT_TRUE(Accessibility::Get().FindByLabel("Continue"));

    // A tap straight after NEXT (the finger still going) does not skip it.
    game.Tap(540, 1460);
    game.Wait(2);
    EXPECT_TRUE(Result()->ShowingEnding());
    EXPECT_EQ(Loaded(), "level_08");
    EXPECT_EQ(CardText(), card);

    game.Tap(540, 960);
    EXPECT_FALSE(Result()->ShowingEnding());
    game.Wait(0.5f);
    EXPECT_EQ(Loaded(), "level_01");  // loaded behind the card
    game.Wait(0.5f);
    EXPECT_FALSE(Covered());
    EXPECT_EQ(CardText(), "|");
    EXPECT_EQ(Saved(game), 8);
}

TEST_F(ScoreWindowEndingTest, UntouchedTheCardGoesAfterItsSecondsAndOtherLevelsHaveNone) {
    RealGame game(SavedAt(7, {"Battery", "Dove"}, 1));
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play(Before(Walkthrough("level_08"), "tap-object Next")));
    Result()->endingSeconds = 3;
    ASSERT_TRUE(game.TapObject("Next"));
    game.Wait(2.5f);
    EXPECT_TRUE(Result()->ShowingEnding());
    game.Wait(1.5f);
    EXPECT_FALSE(Result()->ShowingEnding());
    EXPECT_EQ(Loaded(), "level_01");

    // Level 1 of the new pass ends as any level: a white fade, no card.
    ASSERT_TRUE(game.Play(Before(Walkthrough("level_01"), "tap-object Next")));
    ASSERT_TRUE(game.TapObject("Next"));
    game.Wait(0.1f);
    EXPECT_FALSE(Result()->ShowingEnding());
    EXPECT_EQ(Fade()->fadeColor(), Color::White());
    EXPECT_EQ(CardText(), "|");
    EXPECT_EQ(Saved(game), 9);
}

struct Words {
    const char* name;
    int level;
    std::vector<std::string> items;
    std::string script;
    std::string said;
};

class ScoreWindowWordsTest : public ScoreWindowEndingTest, public ::testing::WithParamInterface<Words> {};

TEST_P(ScoreWindowWordsTest, TheResultIsSaidInWordsWithTheMoneyOfTheLevel) {
    const Words& w = GetParam();
    RealGame game(SavedAt(w.level, w.items, 1));
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play(w.script));
    // Tapped on through any lines left until the result shows, hearing all.
    std::vector<std::string> said = game.TakeAnnouncements();
    for (int line = 0; line < 8 && !UntilResult(game, 1.6f); ++line) game.Tap(100, 700);
    ASSERT_TRUE(ResultShown());
    game.Wait(0.2f);
    for (const std::string& s : game.TakeAnnouncements()) said.push_back(s);
    EXPECT_NE(std::find(said.begin(), said.end(), w.said), said.end()) << ::testing::PrintToString(said);
    game.Wait(2);
    said = game.TakeAnnouncements();  // and the button as it comes in
    EXPECT_NE(std::find(said.begin(), said.end(), Result()->ResultCaption()), said.end());
}

// A level's walkthrough up to its last line's tap, before the result shows.
std::string ToTheLastLine(const std::string& level) {
    const std::string script = Before(Walkthrough(level), "tap-object Next");
    return script.substr(0, script.rfind("wait 3\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Story, ScoreWindowWordsTest,
    ::testing::Values(Words{"WonWithoutMoney", 0, {}, ToTheLastLine("level_01"), "You won. NICE JOB!"},
                      Words{"WonWithAReward", 3, {"Chips", "Dove"}, ToTheLastLine("level_04"),
                            "You won. NICE JOB! You earned 100."},
                      Words{"Lost", 0, {}, Before(Walkthrough("level_01"), "tap-object Option0") + "tap-object Option1\n",
                            "You lost. BUSTED!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoreWindowEndingTest, NextTakesNoTapBeforeItComesIn) {
    RealGame game(SavedAt(0));
    ASSERT_TRUE(game.ok());
    // Up to the last line, then tapping on where NEXT will be, quickly, as a
    // player hurrying through the lines does.
    ASSERT_TRUE(game.Play(ToTheLastLine("level_01")));
    for (int i = 0; i < 8; ++i) {
        game.Tap(540, 1460);  // the middle of NEXT
        game.Wait(0.2f);
    }
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Saved(game), 0);  // none of them pressed it
    EXPECT_FALSE(Covered());
    // The result is in front of everything: a stray tap on the history
    // button under it opens nothing.
    ASSERT_TRUE(game.TapObject("HistoryButton"));
    game.Frames(2);
    EXPECT_FALSE(StoryPause::Held());
    game.Wait(1);
    ASSERT_TRUE(game.TapObject("Next"));  // now it is there
    EXPECT_EQ(Saved(game), 1);
}

}  // namespace
}  // namespace mw::test
