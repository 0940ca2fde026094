/*
 * Lists, for each story record, the names under which content sets its fields, tying each name to
 * one member. Plain structs such as `Option` describe themselves through a static function, while
 * records use a macro block; a level reaches its lines and choices through these nested
 * descriptions. Renaming a string here means changing the content that uses it.
 */
#include "story/StoryRecords.h"

#include "platform/engine/Template.h"

namespace mw {

// `where` is not listed because it holds the place a line was written, not a part of its content.
void Dialogue::DescribeLocated(FieldBuilder<Dialogue, Dialogue>& t) {
    t.Field("isMainCharacter", &Dialogue::isMainCharacter);
    t.Field("extraType", &Dialogue::extraType);
    t.Field("dialogue", &Dialogue::dialogue);
    t.Field("isThought", &Dialogue::isThought);
}

void Option::Describe(FieldBuilder<Option, Option>& t) {
    t.Field("icon", &Option::icon);
    t.Field("tag", &Option::tag);
    t.Field("isRight", &Option::isRight);
    t.Field("moneyReward", &Option::moneyReward);
    t.Field("repReward", &Option::repReward);
    // Points to another beat, so the choices are what join the beats into a story.
    t.Field("nextLevel", &Option::nextLevel);
    t.Field("willSaveData", &Option::willSaveData);
    t.Field("saveDataName", &Option::saveDataName);
    t.Field("savedData", &Option::savedData);
}

void OptionSelection::Describe(FieldBuilder<OptionSelection, OptionSelection>& t) {
    t.Field("options", &OptionSelection::options);
}

MW_DEFINE_RECORD(ScriptableItem) {
    t.Field("icon", &ScriptableItem::icon);
    // Also forms the saved key, so renaming an item in content leaves its old entry behind.
    t.Field("itemName", &ScriptableItem::itemName);
    t.Field("draggableTemplate", &ScriptableItem::draggableTemplate);
}

MW_DEFINE_RECORD(ScriptableItemToggle) {
    t.Field("characterID", &ScriptableItemToggle::characterID);
    t.Field("handSide", &ScriptableItemToggle::handSide);
    t.Field("item", &ScriptableItemToggle::item);
    t.Field("active", &ScriptableItemToggle::active);
}

MW_DEFINE_RECORD(ScriptableLevel) {
    t.Field("moneyReward", &ScriptableLevel::moneyReward);
    t.Field("repReward", &ScriptableLevel::repReward);
    t.Field("dialogues", &ScriptableLevel::dialogues);
    t.Field("optionSelections", &ScriptableLevel::optionSelections);
    t.Field("itemsAllowed", &ScriptableLevel::itemsAllowed);
    t.Field("goesToPD", &ScriptableLevel::goesToPD);
    t.Field("noItemsToPickup", &ScriptableLevel::noItemsToPickup);
    t.Field("showCurrencyCounter", &ScriptableLevel::showCurrencyCounter);
}

// Each `use...` flag has its own value field except `useTrigger`, as a trigger carries none. The
// flags are separate and all default to false.
MW_DEFINE_RECORD(ScriptableLevelAnimation) {
    t.Field("characterId", &ScriptableLevelAnimation::id);  // "id" names the record itself
    t.Field("parameter", &ScriptableLevelAnimation::parameter);
    t.Field("useFloat", &ScriptableLevelAnimation::useFloat);
    t.Field("f_Value", &ScriptableLevelAnimation::f_Value);
    t.Field("useBool", &ScriptableLevelAnimation::useBool);
    t.Field("b_Value", &ScriptableLevelAnimation::b_Value);
    t.Field("useInt", &ScriptableLevelAnimation::useInt);
    t.Field("i_Value", &ScriptableLevelAnimation::i_Value);
    t.Field("useTrigger", &ScriptableLevelAnimation::useTrigger);
}

// `expression` and `extraExpressions` come from different enums, so a name valid for one, such as
// IDLE, may not exist in the other.
MW_DEFINE_RECORD(ScriptableLevelExpression) {
    t.Field("isMainCharacter", &ScriptableLevelExpression::isMainCharacter);
    t.Field("expression", &ScriptableLevelExpression::expression);
    t.Field("characterId", &ScriptableLevelExpression::id);  // "id" names the record itself
    t.Field("extraExpressions", &ScriptableLevelExpression::extraExpressions);
}

MW_DEFINE_RECORD(TempLevel) { t.Field("options", &TempLevel::options); }

}  // namespace mw
