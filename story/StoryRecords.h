#pragma once
// The story as data: beats with their lines and decisions, items, and the
// small command records that timelines hand to the level director. Records
// are shared and read-only; nothing writes them at run time.
#include <string>
#include <vector>

#include "platform/animation/Located.h"
#include "platform/engine/Record.h"
#include "platform/render/Sprite.h"
#include "story/StoryEnums.h"

namespace mw {

class Template;
class ScriptableLevel;

// One inventory item.
class ScriptableItem : public Record {
    MW_RECORD(ScriptableItem, Record)
public:
    const Sprite* icon = nullptr;
    std::string itemName;  // unique among items; the saved key is "ITEM_" + itemName
    const Template* draggableTemplate = nullptr;
};

// Show an item in the main character's hand, or empty his hands.
class ScriptableItemToggle : public Record {
    MW_RECORD(ScriptableItemToggle, Record)
public:
    int characterID = 0;  // not read: the command always means the main character
    Side handSide = Side::LEFT;
    PickableItems item = PickableItems::WALLET;
    bool active = false;
};

// One line of a beat.
struct Dialogue {
    static constexpr const char* kTypeName = "Dialogue";
    bool isMainCharacter = false;
    ExtraCharacterType extraType = ExtraCharacterType::Boss;  // not read
    std::string dialogue;
    bool isThought = false;
    std::string where;  // where it is written, for findings about one line
    static void DescribeLocated(FieldBuilder<Dialogue, Dialogue>& t);
};

// One choice of a decision.
struct Option {
    static constexpr const char* kTypeName = "Option";
    const Sprite* icon = nullptr;
    std::string tag;
    bool isRight = false;
    int moneyReward = 0;
    int repReward = 0;  // not read
    const ScriptableLevel* nextLevel = nullptr;
    bool willSaveData = false;
    std::string saveDataName;
    int savedData = 0;
    static void Describe(FieldBuilder<Option, Option>& t);
};

// The decision at the end of a beat: one or two options.
struct OptionSelection {
    static constexpr const char* kTypeName = "OptionSelection";
    std::vector<Option> options;
    static void Describe(FieldBuilder<OptionSelection, OptionSelection>& t);
};

// One story beat.
class ScriptableLevel : public Record {
    MW_RECORD(ScriptableLevel, Record)
public:
    int moneyReward = 0;  // not read: a choice pays its option's reward
    int repReward = 0;    // not read
    // Entry n is shown by the n-th line of the level, whatever beat is
    // current then: a beat reached after k lines starts at index k.
    std::vector<Dialogue> dialogues;
    OptionSelection optionSelections;
    std::vector<const ScriptableItem*> itemsAllowed;
    bool goesToPD = false;        // root beat only
    int noItemsToPickup = 0;      // root beat only
    bool showCurrencyCounter = true;  // root beat only
};

// Set one animation parameter of one character. Content writes `id` as
// "characterId", since "id" names the record itself.
class ScriptableLevelAnimation : public Record {
    MW_RECORD(ScriptableLevelAnimation, Record)
public:
    int id = 0;  // below 0: the main character; else an extra's index
    std::string parameter;
    bool useFloat = false;
    float f_Value = 0;
    bool useBool = false;
    bool b_Value = false;
    bool useInt = false;
    int i_Value = 0;
    bool useTrigger = false;
};

// Set one character's face (`id` written as "characterId").
class ScriptableLevelExpression : public Record {
    MW_RECORD(ScriptableLevelExpression, Record)
public:
    bool isMainCharacter = false;
    Expressions expression = Expressions::MAD;
    int id = 0;
    Expressions_Extra extraExpressions = Expressions_Extra::SURPRISE;
};

// Option pictures of one level for the test scene driver.
class TempLevel : public Record {
    MW_RECORD(TempLevel, Record)
public:
    std::vector<const Sprite*> options;
};

}  // namespace mw
