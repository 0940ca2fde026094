/*
 * Pins down how saved progress maps onto keys in the preference store. Each test gets an empty
 * temporary store and works from both ends: it calls SaveManager and looks at the raw keys, or
 * sets a raw key and asks SaveManager. The key names and stored numbers are therefore part of what
 * is tested, and changing one would orphan existing saves.
 */
#include <gtest/gtest.h>

#include "story/SaveManager.h"
#include "tests/support/TempStore.h"

namespace mw {
namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    test::TempStore temp;
    // Bound to temp's store, so it has to be declared after temp.
    PreferenceStore& store = temp.store();
};

// On an empty store some reads also write their default and others leave the key absent; HasKey
// right after each read tells which.
TEST_F(SaveManagerTest, FreshInstallDefaultsAndWhichReadsWrite) {
    EXPECT_EQ(SaveManager::LoadCurrentLevel(), 0);
    EXPECT_TRUE(store.HasKey("CurrentLevel"));
    EXPECT_EQ(SaveManager::LoadPDPhase(), 0);
    EXPECT_TRUE(store.HasKey("PDPhase"));
    EXPECT_EQ(SaveManager::LoadAlliance(), Factions::NONE);
    EXPECT_FALSE(store.HasKey("ALLIANCE"));
    EXPECT_EQ(SaveManager::LoadRegularCurrency(), 0);
    EXPECT_FALSE(store.HasKey("RegularCurrency"));  // the typed read does not write
    EXPECT_EQ(SaveManager::LoadCurrency(Currency::Premium), 0);
    EXPECT_TRUE(store.HasKey("PremiumCurrency"));  // the generic one does
    EXPECT_FLOAT_EQ(SaveManager::LoadPlayerExperience(), 0.0f);
    EXPECT_TRUE(store.HasKey("PlayerExperience"));
    EXPECT_FALSE(SaveManager::IsTutorialDone("ClickItem"));
    EXPECT_FALSE(store.HasKey("ClickItem"));
}

TEST_F(SaveManagerTest, CurrencyStepsTotalsAndKindsShareKeys) {
    SaveManager::SaveCurrency(Currency::Regular, 25);
    EXPECT_EQ(store.GetInt("RegularCurrency"), 25);
    // The total replaces the balance, 25 to 10, while the call after it adds its amount: 10 - 30 =
    // -20, with no floor at zero.
    SaveManager::SaveTotalRegularCurrency(10);
    EXPECT_EQ(store.GetInt("RegularCurrency"), 10);
    SaveManager::SaveRegularCurrency(-30);
    EXPECT_EQ(store.GetInt("RegularCurrency"), -20);
    EXPECT_EQ(SaveManager::LoadCurrency(Currency::Regular), -20);
    SaveManager::SaveLevelCurrency(3);
    EXPECT_EQ(SaveManager::LoadCurrency(Currency::Level), 3);
}

TEST_F(SaveManagerTest, ProgressExperienceAllianceAndTutorials) {
    SaveManager::SaveCurrentLevel(SaveManager::LoadCurrentLevel() + 1);
    EXPECT_EQ(SaveManager::LoadCurrentLevel(), 1);
    store.SetInt("PDPhase", 1);
    EXPECT_EQ(SaveManager::LoadPDPhase(), 1);
    SaveManager::SaveAlliance(Factions::RED_DRAGONS);
    EXPECT_EQ(store.GetInt("ALLIANCE"), 1);
    SaveManager::SavePlayerExperience(1.5f);
    // Experience accumulates: 1.5 + 1.0 is read back as 2.5.
    SaveManager::SavePlayerExperience(1.0f);
    EXPECT_FLOAT_EQ(SaveManager::LoadPlayerExperience(), 2.5f);
    store.SetInt("ClickItem", 2);
    EXPECT_FALSE(SaveManager::IsTutorialDone("ClickItem"));  // only 1 means done
    SaveManager::SaveTutorialState("ClickItem", true);
    EXPECT_TRUE(SaveManager::IsTutorialDone("ClickItem"));
    // Reopening shows that the values reached the file and were not just held in memory.
    temp.Reopen();
    EXPECT_EQ(SaveManager::LoadCurrentLevel(), 1);
    EXPECT_EQ(SaveManager::LoadAlliance(), Factions::RED_DRAGONS);
}

}  // namespace
}  // namespace mw
