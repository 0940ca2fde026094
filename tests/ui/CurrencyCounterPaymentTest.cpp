// A payment seen as it is made, on the real money counter of the real
// scene: a hidden counter comes in for the count and goes again, a "+100"
// or "-20" pops up beside it, and the store changes exactly as before.
#include <gtest/gtest.h>

#include <string>

#include "tests/feedback/RealGame.h"
#include "platform/canvas/RectTransform.h"
#include "ui/CurrencyCounter.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

class CurrencyCounterPaymentTest : public ::testing::Test {
protected:
    CurrencyCounter* Counter() { return UIManager::instance->normalCurrencyCounter.get(); }
    bool Shown() { return Counter()->anmtrWindow->GetBool("isShown"); }
    // The amount on screen, or "" while the counter's panel is off.
    std::string OnScreen() {
        Text* t = Counter()->txtCurrency.get();
        return t && t->gameObject().activeInHierarchy() ? t->text : "";
    }
    Vec2 PopupPlace() {
        return Counter()->popup->gameObject().parent()->GetComponent<RectTransform>()->anchoredPosition;
    }
    std::string Popup() {
        Text* p = Counter()->popup.get();
        return p && p->gameObject().activeInHierarchy() ? p->text : "";
    }
};

TEST_F(CurrencyCounterPaymentTest, AnOptionsRewardBringsTheCounterInCountsItAndPopsUpTheAmount) {
    SavedValues saved = SavedAt(3, {"Chips", "Dove"}, 1);
    saved.push_back({"RegularCurrency", PrefValue(std::in_place_index<0>, 130)});
    RealGame game(saved);
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play(Before(Walkthrough("level_04"), "tap-object Option0")));
    EXPECT_FALSE(Shown());  // hidden during play until money moves
    EXPECT_EQ(OnScreen(), "");

    ASSERT_TRUE(game.TapObject("Option0"));
    for (int i = 0; i < 120 && game.host().store().GetInt("RegularCurrency") == 130; ++i) game.Frames(1);
    ASSERT_EQ(game.host().store().GetInt("RegularCurrency"), 230);  // stored at once, as ever
    game.Frames(2);  // the panel's animation
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Counter()->Peeking());
    EXPECT_EQ(Popup(), "+100");
    EXPECT_EQ(Counter()->popup->color, Counter()->gainColor);
    const float count = Counter()->stepsDuration;
    game.Wait(count / 2);
    const int halfway = std::stoi(OnScreen());
    EXPECT_GT(halfway, 130);
    EXPECT_LT(halfway, 230);
    game.Wait(count / 2 + 0.1f);
    EXPECT_EQ(OnScreen(), "230");
    game.Wait(Counter()->popupSeconds);
    EXPECT_EQ(Popup(), "");
    EXPECT_TRUE(Shown());
    game.Wait(Counter()->peekSeconds);
    EXPECT_FALSE(Shown());  // back out of the way
    EXPECT_EQ(game.host().store().GetInt("RegularCurrency"), 230);
}

TEST_F(CurrencyCounterPaymentTest, ACounterShownByItsCallersStaysAsTheyLeftIt) {
    RealGame game(SavedAt(0));
    ASSERT_TRUE(game.ok());
    game.Wait(0.5f);
    // Shown as the wallet shows it: a payment counts and pops up, and no peek hides it.
    Counter()->Show(false);
    Counter()->ChangeCurrency(-20);
    EXPECT_EQ(Popup(), "-20");
    EXPECT_EQ(Counter()->popup->color, Counter()->lossColor);
    EXPECT_FALSE(Counter()->Peeking());
    // Bills in quick succession: each popup starts where the first did, not
    // where the one it cut short had risen to.
    const Vec2 rest = PopupPlace();
    for (int bill = 0; bill < 3; ++bill) {
        game.Wait(0.8f);
        EXPECT_NE(PopupPlace().y, rest.y);  // rising
        Counter()->ChangeCurrency(0);       // nothing moves, nothing pops up
        Counter()->ChangeCurrency(bill == 2 ? -10 : 5);
        EXPECT_EQ(PopupPlace().y, rest.y) << bill;
    }
    EXPECT_EQ(Popup(), "-10");
    game.Wait(4);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(OnScreen(), "-20");
    EXPECT_EQ(PopupPlace().y, rest.y);

    // Hidden, then a peek that a caller takes over by showing the counter.
    Counter()->Hide(false);
    Counter()->ChangeCurrency(50);
    EXPECT_TRUE(Counter()->Peeking());
    game.Wait(0.3f);
    Counter()->Show(true);
    game.Wait(4);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(OnScreen(), "30");
    EXPECT_EQ(game.host().store().GetInt("RegularCurrency"), 30);
}

TEST_F(CurrencyCounterPaymentTest, ALevelThatKeepsTheCounterOffScreenKeepsItOffForPayments) {
    RealGame game(SavedAt(6, {"Battery", "Dove"}, 1));  // the prison: its story shows no money
    ASSERT_TRUE(game.ok());
    game.Wait(0.5f);
    Counter()->ChangeCurrency(40);
    game.Wait(0.2f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Counter()->Peeking());
    EXPECT_EQ(Popup(), "");
    EXPECT_EQ(game.host().store().GetInt("RegularCurrency"), 40);  // paid all the same
}

}  // namespace
}  // namespace mw::test
