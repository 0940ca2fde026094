// The ending card in the player's language: each part translated once, as
// shown and as said.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/i18n/Strings.h"
#include "story/ScoreWindow.h"
#include "tests/feedback/RealGame.h"
#include "ui/FadeWindow.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

TEST(EndingLanguageTest, TheEndingCardIsTranslatedOnce) {
    RealGame game(SavedAt(7, {"Battery", "Dove"}, 1));
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play(Before(Walkthrough("level_08"), "tap-object Next")));
    // Switched now, so that the walkthrough's taps fell as written for English.
    ASSERT_FALSE(Strings::Get().Use(Strings::kPseudo));
    game.TakeAnnouncements();
    ASSERT_TRUE(game.TapObject("Next"));
    game.Wait(0.5f);
    FadeWindow* fade = UIManager::instance->fadeWindow.get();
    ASSERT_TRUE(fade);
    const std::string title = Strings::Pseudo("THE END");
    const std::string epilogue = Strings::Pseudo("Vinnie runs the town now. Chief Doyle is still looking.");
    EXPECT_EQ(fade->fadeText->text, title);
    EXPECT_EQ(fade->fadeSubText->text, epilogue);
    const std::vector<std::string> said = game.TakeAnnouncements();
    EXPECT_NE(std::find(said.begin(), said.end(), title + ". " + epilogue), said.end());
    Strings::Get().Use(Strings::kSource);
}

}  // namespace
}  // namespace mw::test
