/*
 * Turns taps on batteries into story branches. A battery that may be taken runs the base pickup
 * and then the count; a tap on any other goes to WrongBattery, which either spends a warning or
 * takes a wrong branch. The pickup count lives in the level, while warnings are kept per battery
 * and summed when needed. A warning speaks through an extra character's balloon, which a coroutine
 * on this battery hides later.
 */
#include "items/ItemPickup_Batteries.h"

#include <algorithm>
#include <cmath>

#include "characters/ExtraCharacter.h"
#include "feedback/VibrationManager.h"
#include "items/Inventory.h"
#include "platform/engine/Scene.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "ui/LineHistory.h"

namespace mw {

MW_DEFINE_COMPONENT(ItemPickup_Batteries) {
    t.Field("wrong", &ItemPickup_Batteries::wrong);
    t.Field("more", &ItemPickup_Batteries::more);
    t.Field("finish", &ItemPickup_Batteries::finish);
    t.Field("wrongWhileChips", &ItemPickup_Batteries::wrongWhileChips);
    t.Field("chipsToCompare", &ItemPickup_Batteries::chipsToCompare);
    t.Field("optionValue", &ItemPickup_Batteries::optionValue);
    t.Field("warningsBeforeLoss", &ItemPickup_Batteries::warningsBeforeLoss);
    t.Field("warningLine", &ItemPickup_Batteries::warningLine);
    t.Field("warningSpeaker", &ItemPickup_Batteries::warningSpeaker);
    t.Field("warningSeconds", &ItemPickup_Batteries::warningSeconds);
}

void ItemPickup_Batteries::OnPointerDown(const PointerEventData& _data) {
    if (interactable) {
        ItemPickUp::OnPointerDown(_data);
        CountBattery();
    } else {
        WrongBattery();
    }
}

void ItemPickup_Batteries::CountBattery() {
    Level* l = CurrentLevel();
    if (!l) return;
    l->currentPickups += 1;
    // With totalPickups at 3, counts 1 and 2 branch to more and count 3 to finish; a count past
    // the total finishes as well.
    if (l->currentPickups >= l->totalPickups) {
        Branch(3, finish);
        // On the loader, so that it outlives this battery.
        if (LevelManager* m = LevelManager::instance.get()) m->StartCoroutine(m->DelayFinish());
    } else {
        Branch(optionValue, more);
    }
}

void ItemPickup_Batteries::WrongBattery() {
    bool holdsChips = false;
    if (Inventory* inv = Inventory::Current())
        for (const InventoryItem& entry : inv->items)
            if (chipsToCompare && entry.scriptableItem == chipsToCompare) {
                holdsChips = true;
                break;
            }
    Level* level = CurrentLevel();
    // Without the chips a paused level ignores the branch: nothing would be lost.
    const bool loses = holdsChips || (level && !level->paused);
    // With warningsBeforeLoss at 2, losing taps warn at sums 0 and 1, and the third, at sum 2,
    // goes on to the branch. The default of 0 gives no warnings.
    if (loses && WarningsGiven() < warningsBeforeLoss) {
        Warn();
        return;
    }
    if (holdsChips) {
        // Must come before the branch, which a paused level would ignore: holding the chips loses
        // even while the level waits.
        if (Level* l = CurrentLevel()) l->paused = false;
        Branch(2, wrongWhileChips);
    } else {
        Branch(2, wrong);
    }
}

// Summed afresh on each call, so there is no shared counter to reset. A battery awaiting
// destruction drops out along with its warnings; without a scene the result is 0.
int ItemPickup_Batteries::WarningsGiven() {
    int given = 0;
    if (Scene* scene = Scene::Current())
        for (ItemPickup_Batteries* b : scene->FindObjectsOfType<ItemPickup_Batteries>(true))
            if (!b->gameObject().IsDestroyPending()) given += b->warned_;
    return given;
}

void ItemPickup_Batteries::Warn() {
    // Counted before the speaker is looked up, so a warning that finds no balloon or has no text
    // still uses up one of the allowance.
    warned_ += 1;
    if (VibrationManager* v = VibrationManager::Instance.get())
        v->StartCoroutine(v->TriggerVibration(0, 1, HapticTypes::Warning));
    Level* level = CurrentLevel();
    ExtraCharacter* speaker = level && warningSpeaker >= 0 && warningSpeaker < static_cast<int>(level->extras.size())
                                  ? level->extras[warningSpeaker].get()
                                  : nullptr;
    DialogueBoxUI* balloon = speaker ? speaker->dialogueBalloon.get() : nullptr;
    if (!balloon || warningLine.empty()) {
        if (!balloon) Log::Warning("ItemPickup_Batteries " + gameObject().name + ": no extra character " +
                                   std::to_string(warningSpeaker) + " with a balloon to say the warning");
        return;
    }
    // Shown in the player's language, as the story's own lines are.
    const std::string name = Tr(speaker->characterName), shown = Tr(warningLine);
    if (Text* tag = balloon->txtNameTag.get()) {
        tag->text = name;
        tag->color = speaker->characterColor;
    }
    if (balloon->anim) balloon->anim->SetBool("isThought", false);
    if (Trace::Enabled())
        Trace::Emit("line", {{"speaker", name}, {"text", shown}, {"thought", false}});
    // The level cannot be null here, since the balloon came from its extras. The history receives
    // the untranslated name and line, unlike the balloon.
    LineHistory::Add(level->id(), speaker->characterName, warningLine, false);
    balloon->SetCurrentDialogue(shown);
    StartCoroutine(IEHideWarning(balloon));
}

// Holds the balloon as a Ref and resolves it only after the wait, because it may be gone by then.
Routine ItemPickup_Batteries::IEHideWarning(Ref<DialogueBoxUI> _balloon) {
    co_await WaitSeconds{warningSeconds};
    // Unless the story has put a line of its own there since.
    if (DialogueBoxUI* b = _balloon.get(); b && b->CurrentDialogue() == Tr(warningLine))
        if (b->anim) b->anim->SetBool("isShown", false);
}

float ItemPickup_Batteries::LevelPosition(int _level, int _templateCount) {
    const double d = static_cast<double>(_templateCount) - 1;
    // A divisor of 0 would give NaN; the clamp range is [0, 0] then anyway.
    if (d <= 0) return 0;
    const double l = _level;
    // With 4 templates d is 3, so level 7 gives 7 - 2 * 3 = 1 and level 6 gives 0. Floor, unlike
    // truncation, also keeps negative levels in range: -1 gives 2.
    const double r = l - std::floor(l / d) * d;
    return static_cast<float>(std::clamp(r, 0.0, d));
}

}  // namespace mw
