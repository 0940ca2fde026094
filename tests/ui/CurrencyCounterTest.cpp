// The currency counter: the store changes at the call, the number on screen
// counts to it over stepsDuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas/Text.h"
#include "platform/engine/Engine.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/CurrencyCounter.h"

namespace mw::test {
namespace {

using Texts = std::vector<std::string>;

// Frames of 1/8 s: elapsed times add up exactly.
class CurrencyCounterTest : public ::testing::Test {
protected:
    CurrencyCounterTest() : engine(EngineConfig{.frameTime = 0.125f, .maxFrameTime = 1}) {}

    // A counter of `kind` over a stored amount, past its first frame.
    CurrencyCounter* Make(int stored, Currency kind = Currency::Regular) {
        SaveManager::SaveTotalCurrency(kind, stored);
        GameObject* o = engine.scene().CreateObject("Counter");
        text = engine.scene().CreateObject("Amount", o)->AddComponent<Text>();
        auto* c = o->AddComponent<CurrencyCounter>();
        c->myCurrrency = kind;
        c->txtCurrency = text;
        engine.Step();
        return c;
    }
    // The text after each of `frames` frames.
    Texts Frames(int frames) {
        Texts out;
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            out.push_back(text->text);
        }
        return out;
    }

    TempStore temp;
    Engine engine;
    Text* text = nullptr;
};

TEST_F(CurrencyCounterTest, FirstFrameShowsTheStoredAmountWithoutCounting) {
    Make(70, Currency::Premium);
    EXPECT_EQ(text->text, "70");
    EXPECT_EQ(Frames(9), Texts(9, "70"));
    EXPECT_EQ(temp.store().GetInt("PremiumCurrency"), 70);
    EXPECT_FALSE(temp.store().HasKey("RegularCurrency"));
}

struct CountCase {
    const char* name;
    int stored;
    bool total;  // ChangeTotalCurrency, else ChangeCurrency
    int argument;
    int storedAfter;
    Texts shown;  // at the call, then after each frame
};

class CurrencyCountTest : public CurrencyCounterTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CurrencyCountTest, StoresAtOnceAndCountsTruncatingTowardZero) {
    const CountCase& k = GetParam();
    CurrencyCounter* c = Make(k.stored);
    engine.RunFrames(10);
    if (k.total)
        c->ChangeTotalCurrency(k.argument);
    else
        c->ChangeCurrency(k.argument);
    EXPECT_EQ(SaveManager::LoadCurrency(Currency::Regular), k.storedAfter);
    Texts shown{text->text};
    for (const std::string& s : Frames(10)) shown.push_back(s);
    EXPECT_EQ(shown, k.shown);
}

INSTANTIATE_TEST_SUITE_P(
    CurrencyCounter, CurrencyCountTest,
    ::testing::Values(
        CountCase{"Up", 100, false, 50, 150,
                  {"100", "106", "112", "118", "125", "131", "137", "143", "150", "150", "150"}},
        CountCase{"DownToATotal", 100, true, 40, 40,
                  {"100", "92", "85", "77", "70", "62", "55", "47", "40", "40", "40"}},
        CountCase{"BelowZero", 0, false, -100, -100,
                  {"0", "-12", "-25", "-37", "-50", "-62", "-75", "-87", "-100", "-100", "-100"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first frame's count (5 to 5) is still running: it must not put its
// stale 5 back once the shorter duration ends it.
TEST_F(CurrencyCounterTest, ZeroDurationShowsTheNewAmountAtOnce) {
    CurrencyCounter* c = Make(5);
    c->stepsDuration = 0;
    c->ChangeCurrency(20);
    EXPECT_EQ(text->text, "25");
    EXPECT_EQ(Frames(3), Texts(3, "25"));
}

TEST_F(CurrencyCounterTest, ADurationChangeReachesARunningCount) {
    CurrencyCounter* c = Make(0);
    engine.RunFrames(10);
    c->ChangeTotalCurrency(100);
    EXPECT_EQ(Frames(2), (Texts{"12", "25"}));
    c->stepsDuration = 0.5f;
    EXPECT_EQ(Frames(3), (Texts{"75", "100", "100"}));
}

TEST_F(CurrencyCounterTest, OverlappingCountsSettleOnTheNewestAmount) {
    CurrencyCounter* c = Make(0);
    engine.RunFrames(10);
    c->ChangeCurrency(50);
    engine.Step();
    c->ChangeCurrency(50);
    EXPECT_EQ(SaveManager::LoadCurrency(Currency::Regular), 100);
    Texts shown = Frames(12);
    EXPECT_EQ(shown.back(), "100");
    EXPECT_EQ(shown[7], "100");  // the later count ends last
}

TEST_F(CurrencyCounterTest, DelayedFormsStoreAtOnceAndCountTheSame) {
    CurrencyCounter* c = Make(100);
    engine.RunFrames(10);
    c->ChangeCurrency(50, 3.0f);
    EXPECT_EQ(SaveManager::LoadCurrency(Currency::Regular), 150);
    EXPECT_EQ(Frames(4), (Texts{"106", "112", "118", "125"}));
    engine.RunFrames(10);
    c->ChangeTotalCurrency(60, 3.0f);
    EXPECT_EQ(SaveManager::LoadCurrency(Currency::Regular), 60);
    EXPECT_EQ(Frames(8).back(), "60");
}

}  // namespace
}  // namespace mw::test
