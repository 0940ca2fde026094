/*
 * Checks the story record types twice: once as freshly constructed C++ objects, and once as
 * records that the content loader reads from JSON held in memory. The second test covers what the
 * loader adds, namely turning an id into a pointer to the other beat and leaving unwritten fields
 * at their defaults.
 */
#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "story/StoryRecords.h"

namespace mw {
namespace {

// Written the way a story writer writes a beat: enum names, ids for links.
const char* kStory = R"({"records": [
  {"type": "ScriptableLevel", "id": "l1/root", "goesToPD": true,
   "dialogues": [{"isMainCharacter": true, "dialogue": "Nice day."},
                 {"extraType": "Gangster", "dialogue": "Join us?", "isThought": false}],
   "optionSelections": {"options": [
      {"tag": "Yes", "isRight": true, "moneyReward": 50, "nextLevel": "l1/yes",
       "willSaveData": true, "saveDataName": "ALLIANCE", "savedData": 1},
      {"tag": "No", "moneyReward": -10}]}},
  {"type": "ScriptableLevel", "id": "l1/yes"}
]})";

TEST(StoryRecordsTest, DefaultsOfANewBeat) {
    ScriptableLevel beat;
    EXPECT_TRUE(beat.showCurrencyCounter);
    EXPECT_FALSE(beat.goesToPD);
    EXPECT_TRUE(beat.optionSelections.options.empty());
    // These numbers are pinned, so adding or moving an enumerator ahead of one of them fails here.
    EXPECT_EQ(static_cast<int>(Factions::RED_DRAGONS), 1);
    EXPECT_EQ(static_cast<int>(PickableItems::KEY), 6);
    EXPECT_EQ(static_cast<int>(BACKGROUND_TYPES::DUNGEON), 7);
}

TEST(StoryRecordsTest, ABeatLoadsWithItsDecision) {
    MemoryFiles files;
    files.Add("content/story.json", kStory);
    auto content = Content::Load(files, "content");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    const auto* root = (*content)->Get<ScriptableLevel>("l1/root");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->goesToPD);
    ASSERT_EQ(root->dialogues.size(), 2u);
    EXPECT_TRUE(root->dialogues[0].isMainCharacter);
    EXPECT_EQ(root->dialogues[1].extraType, ExtraCharacterType::Gangster);
    const auto& opts = root->optionSelections.options;
    ASSERT_EQ(opts.size(), 2u);
    // The JSON lists l1/root before l1/yes, so this link points forward; equal addresses show it
    // is the same object that Get returns.
    EXPECT_EQ(opts[0].nextLevel, (*content)->Get<ScriptableLevel>("l1/yes"));
    EXPECT_EQ(opts[0].saveDataName, "ALLIANCE");
    EXPECT_EQ(opts[1].moneyReward, -10);
    // The No option writes neither nextLevel nor icon, and an unwritten link stays null.
    EXPECT_EQ(opts[1].nextLevel, nullptr);
    EXPECT_EQ(opts[1].icon, nullptr);
}

}  // namespace
}  // namespace mw
