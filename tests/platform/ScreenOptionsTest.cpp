// The headless commands' screen options (--screen, --safe-top, --safe-bottom):
// what they take, what they refuse with a reason, and the screen and safe
// area a game started with them has.
#include <gtest/gtest.h>

#include <string>

#include "frontends/host/GameHost.h"
#include "platform/camera/Screen.h"

namespace mw::test {
namespace {

// Screen keeps its size and insets in static state, so they are put back after each test;
// otherwise a later test in the same process would start with the last screen set here.
class ScreenOptionsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        Screen::SetSafeInsets({});
    }
};

TEST_F(ScreenOptionsTest, ValuesAreTakenOrRefusedWithTheReason) {
    struct Case {
        const char* flag;
        const char* value;
        bool ok;
    };
    const Case cases[] = {
        {"--screen", "1080x2340", true}, {"--screen", "100x4096", true},  {"--screen", "1080", false},
        {"--screen", "1080x", false},    {"--screen", "x2340", false},    {"--screen", "99x2000", false},
        {"--screen", "1080x5000", false}, {"--screen", "-1080x2340", false}, {"--screen", "1080x2340x2", false},
        {"--screen", "1080X2340", false}, {"--safe-top", "130", true},     {"--safe-bottom", "34.5", true},
        {"--safe-top", "-1", false},     {"--safe-top", "601", false},    {"--safe-bottom", "nan", false},
        {"--safe-bottom", "", false},    {"--safe-top", "12px", false},
    };
    for (const Case& c : cases) {
        GameOptions game;
        std::string problem;
        // The result says whether the flag is a screen option at all, so it is true even for a
        // refused value. A refusal shows in the problem text, which stays empty when the value is
        // taken. The cases pin the limits: 100 and 4096 pass as sides while 99 and 5000 do not,
        // and an inset of 601 is too large.
        EXPECT_TRUE(ParseScreenOption(c.flag, c.value, game, problem)) << c.flag;
        EXPECT_EQ(problem.empty(), c.ok) << c.flag << " " << c.value << ": " << problem;
        // The message must quote the value as typed; for the empty value that means a bare pair of
        // quotes.
        if (!c.ok) EXPECT_NE(problem.find(std::string("'") + c.value + "'"), std::string::npos) << problem;
    }
    GameOptions game;
    std::string problem;
    ASSERT_TRUE(ParseScreenOption("--screen", "1170x2532", game, problem));
    EXPECT_EQ(game.screenWidth, 1170);
    EXPECT_EQ(game.screenHeight, 2532);
    ASSERT_TRUE(ParseScreenOption("--safe-bottom", "34.5", game, problem));
    EXPECT_EQ(game.safeBottom, 34.5f);
    EXPECT_FALSE(ParseScreenOption("--seconds", "3", game, problem)) << "not a screen option";
}

TEST_F(ScreenOptionsTest, AGameStartsOnTheScreenAskedForWithItsSafeArea) {
    GameOptions game;
    game.contentDir = std::string(MW_SOURCE_DIR) + "/tests/fixtures/small-story";
    game.memoryStore = true;
    game.screenWidth = 2160;
    game.screenHeight = 4680;
    game.safeTop = 130;  // reference pixels: twice that on a screen of twice the pixels
    game.safeBottom = 100;
    auto host = GameHost::Start(game);
    ASSERT_TRUE(host.ok()) << host.error().ToString();
    EXPECT_EQ(Screen::width(), 2160);
    EXPECT_EQ(Screen::height(), 4680);
    EXPECT_EQ(Screen::safeInsets().top, 260);
    EXPECT_EQ(Screen::safeInsets().bottom, 200);
    // Lets go of the first game before the second one starts, since both use the same static
    // screen.
    host->reset();

    // A screen without insets asked for has none, whatever the last game had.
    game.safeTop = game.safeBottom = 0;
    game.screenWidth = 1080;
    game.screenHeight = 2340;
    auto again = GameHost::Start(game);
    ASSERT_TRUE(again.ok()) << again.error().ToString();
    EXPECT_EQ(Screen::height(), 2340);
    // TearDown has not run between the two games, so the 260 set by the first is cleared by the
    // second start itself.
    EXPECT_EQ(Screen::safeInsets().top, 0);
}

}  // namespace
}  // namespace mw::test
