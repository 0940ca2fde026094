// The history after the player switches language: the lines already said are
// listed in the language read now, while what the history keeps stays the
// English written in the story.
#include <gtest/gtest.h>

#include "platform/i18n/Strings.h"
#include "tests/ui/ComfortsFixture.h"
#include "ui/HistoryWindow.h"

namespace mw::test {
namespace {

std::vector<std::string> Rows(HistoryWindow& w) {
    std::vector<std::string> out;
    for (const auto& r : w.rows)
        if (r && !r->text.empty()) out.push_back(r->text);
    return out;
}

TEST(HistoryLanguageTest, LinesSaidBeforeASwitchAreListedInTheNewLanguage) {
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.PlayToTheDecision();  // said in English
    ASSERT_FALSE(Strings::Get().Use(Strings::kPseudo));
    auto* w = game.engine().scene().FindObjectOfType<HistoryWindow>(true);
    ASSERT_TRUE(w);
    ASSERT_TRUE(game.TapObject("HistoryButton"));
    const std::vector<std::string> pseudo = Rows(*w);
    ASSERT_EQ(pseudo.size(), 3u);
    EXPECT_EQ(pseudo[0], Strings::Pseudo("Vinnie") + ": " + Strings::Pseudo("Another day, another empty pocket."));
    EXPECT_EQ(LineHistory::lines()[0].text, "Another day, another empty pocket.");

    // Switched back while the window is open: the rows follow.
    ASSERT_FALSE(Strings::Get().Use(Strings::kSource));
    game.Frames(1);
    EXPECT_EQ(Rows(*w)[1], "Big Lou: Kid. You look hungry.");
    LineHistory::Begin({1, 1});
    LineHistory::Add({1, 1}, "Vinnie", "Hm.", true);
    ASSERT_FALSE(Strings::Get().Use(Strings::kPseudo));
    EXPECT_EQ(LineHistory::Format(LineHistory::lines()[0]),
              Strings::Pseudo("Vinnie") + Strings::Pseudo(" thinks") + ": " + Strings::Pseudo("Hm."));
    Strings::Get().Detach();
}

}  // namespace
}  // namespace mw::test
