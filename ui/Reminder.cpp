/*
 * Runs one delayed wait at a time: StartReminder replaces the wait, StopReminder ends it and hides
 * the hint, and LateUpdate passes the hint to SpokenHint every frame, which notices by itself when
 * it appears.
 */
#include "ui/Reminder.h"

#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/StoryRecords.h"

namespace mw {

MW_DEFINE_COMPONENT(Reminder) {
    t.Field("delay", &Reminder::delay);
    t.Field("reminder", &Reminder::reminder);
    t.Field("anmtr", &Reminder::anmtr);
    t.Op("StartReminder", &Reminder::StartReminder);
    t.Op("StopReminder", &Reminder::StopReminder);
}

namespace {

// Whether the current beat of the current level offers exactly one option.
bool CurrentBeatHasOneOption() {
    // No manager, level or beat gives false, as do no options or two and more.
    LevelManager* manager = LevelManager::instance.get();
    Level* level = manager ? manager->currentLevel.get() : nullptr;
    const ScriptableLevel* beat = level ? level->currentScriptableLevel : nullptr;
    return beat && beat->optionSelections.options.size() == 1;
}

}  // namespace

void Reminder::StartReminder() {
    // Without this an older wait would still run out and show the hint earlier than the new delay
    // allows.
    if (!ieShowReminder.IsNone()) StopCoroutine(ieShowReminder);
    ieShowReminder = StartCoroutine(IEShowReminder());
}

void Reminder::StopReminder() {
    if (!ieShowReminder.IsNone()) StopCoroutine(ieShowReminder);
    // Hides the hint even when the wait is long over and the hint already shows.
    if (GameObject* hint = reminder.get()) hint->SetActive(false);
}

void Reminder::LateUpdate() { spoken_.Watch(*this, 0, reminder.get()); }

Routine Reminder::IEShowReminder() {
    co_await WaitSeconds{delay};
    if (GameObject* hint = reminder.get()) hint->SetActive(true);
    // Read after the delay, so it reflects the beat current when the hint appears, not when the
    // wait began.
    if (Animator* a = anmtr.get()) a->SetBool("OptionChosen", CurrentBeatHasOneOption());
}

}  // namespace mw
