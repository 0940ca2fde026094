/*
 * Runs a level's story as a set of operations that its animation timeline calls by name.
 * StartLevel wires the choice buttons and loads saved values into the animator; StartDialogue then
 * puts the current beat's lines into balloons one after another, and the wait operations hold the
 * timeline at speed 0 until a coroutine calls ResumeAnimation. A choice or a drag sets animator
 * parameters, fires "Continue" and moves to another beat, and EndAnimation hands the outcome to
 * the result window. The beat, the line cursor and the paused and waiting flags tie these calls
 * together, so StartLevel has to come before the first line.
 */
#include "story/Level.h"

#include <cstdio>

#include "characters/Character.h"
#include "characters/ExtraCharacter.h"
#include "characters/BackgroundController.h"
#include "feedback/RatingManager.h"
#include "items/InteractableObject.h"
#include "platform/audio/Audio.h"
#include "feedback/VibrationManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/i18n/Strings.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/services/PublisherAnalytics.h"
#include "platform/store/PreferenceStore.h"
#include "story/MinigameHub.h"
#include "story/SaveManager.h"
#include "story/ScoreWindow.h"
#include "items/ItemPickUp.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/Collider2D.h"
#include "platform/services/Accessibility.h"
#include "ui/AccessibleButton.h"
#include "ui/DialogueBoxUI.h"
#include "ui/LineHistory.h"
#include "ui/StoryPause.h"
#include "ui/OptionUI.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace mw {

// Marks the animator parameters that mirror the preference store: "saved:KEY" holds the integer
// saved under KEY. StartLevel fills them and NextAnimation keeps them current.
static constexpr char kSavedPrefix[] = "saved:";
namespace {

const Color kSnyderColor{1, 0.121f, 0.29f, 1};
const Color kTsunamiColor{0, 0.788f, 1, 1};


// Null when there is no UI manager, no score window, or a window of another type. The type test
// must come before the static_cast, and callers have to handle null.
ScoreWindow* ResultWindow() {
    if (!UIManager::instance) return nullptr;
    Window* w = UIManager::instance->scoreWindow.get();
    return w && w->GetType().IsA(ScoreWindow::StaticType()) ? static_cast<ScoreWindow*>(w) : nullptr;
}

// Gives null for a missing character as well as a missing balloon, so callers can chain it into
// SetShown without checks of their own.
DialogueBoxUI* BalloonOf(Character* c) { return c ? c->dialogueBalloon.get() : nullptr; }
DialogueBoxUI* BalloonOf(ExtraCharacter* c) { return c ? c->dialogueBalloon.get() : nullptr; }

void SetShown(DialogueBoxUI* b, bool shown) {
    if (b && b->anim) b->anim->SetBool("isShown", shown);
}

}  // namespace

// The strings are what the timeline calls, so renaming one, even to mend its spelling, breaks the
// level data that uses it. The C++ method behind a name can change freely.
MW_DEFINE_COMPONENT(Level) {
    t.Field("anmtr", &Level::anmtr);
    t.Field("rootScriptableLevel", &Level::rootScriptableLevel);
    t.Field("currentScriptableLevel", &Level::currentScriptableLevel);
    t.Field("extras", &Level::extras);
    t.Field("mainCharacter", &Level::mainCharacter);
    t.Field("useSideBarInventory", &Level::useSideBarInventory);
    t.Field("totalPickups", &Level::totalPickups);
    t.Field("currentPickups", &Level::currentPickups);
    t.Field("paused", &Level::paused);
    t.Field("noPickedUpItems", &Level::noPickedUpItems);
    t.Field("noGivenItems", &Level::noGivenItems);
    t.Field("bgController", &Level::bgController);
    t.Field("levelTutorial", &Level::levelTutorial);
    t.Field("minigameHub", &Level::minigameHub);
    t.Field("interactableObjects", &Level::interactableObjects);
    t.Op("StartLevel", &Level::StartLevel);
    t.Op("ResetData", &Level::ResetData);
    t.Op("StartDialogue", &Level::StartDialogue);
    t.Op("WaitForInput", &Level::WaitForInput);
    t.Op("WaitForInputEvent", &Level::WaitForInputEvent);
    t.Op("ResumeAnimation", &Level::ResumeAnimation);
    t.Op("ShowOptionsButtons", &Level::ShowOptionsButtons);
    t.Op("NextAnimation", &Level::NextAnimation);
    t.Op("EndAnimation", &Level::EndAnimation);
    t.Op("LoadNextDirectly", &Level::LoadNextDirectly);
    t.Op("StartFade", &Level::StartFade);
    t.Op("ReturnFromFade", &Level::ReturnFromFade);
    t.Op("StartCharacterPose", &Level::StartCharacterPose);
    t.Op("StartCharacterAnimation", &Level::StartCharacterAnimation);
    t.Op("StartCharacterAnimationScriptable", &Level::StartCharacterAnimationScriptable);
    t.Op("StartCharacterExpresion", &Level::StartCharacterExpresion);
    t.Op("StartCharacterExpresionScriptable", &Level::StartCharacterExpresionScriptable);
    t.Op("SetMainCharacterEyePosition", &Level::SetMainCharacterEyePosition);
    t.Op("SetMainCharacterOutfit", &Level::SetMainCharacterOutfit);
    t.Op("SetMainCharacterHair", &Level::SetMainCharacterHair);
    t.Op("SetMainCharacterBeard", &Level::SetMainCharacterBeard);
    t.Op("SetBackground", &Level::SetBackground);
    // CameraShake is overloaded; the cast picks the version with a duration only, the one a
    // timeline can call.
    t.Op("CameraShake", static_cast<void (Level::*)(float)>(&Level::CameraShake));
    t.Op("ActivateTutorial", &Level::ActivateTutorial);
    t.Op("DeactivateTutorial", &Level::DeactivateTutorial);
    t.Op("ActivateDragTutorial", &Level::ActivateDragTutorial);
    t.Op("DeactivateDragTutorial", &Level::DeactivateDragTutorial);
    t.Op("ActivateMinigame", &Level::ActivateMinigame);
    t.Op("DeactivateMinigames", &Level::DeactivateMinigames);
    t.Op("ToggleInventory", &Level::ToggleInventory);
    t.Op("ToggleItemInHand", &Level::ToggleItemInHand);
    t.Op("SetScriptableLevel", &Level::SetScriptableLevel);
    t.Op("RemoveItemFromInventory", &Level::RemoveItemFromInventory);
    t.Op("TurnOffCharacterItems", &Level::TurnOffCharacterItems);
    t.Op("PlaySound", &Level::PlaySound);
    t.Op("PlayMusic", &Level::PlayMusic);
    t.Op("StopMusic", &Level::StopMusic);
    t.Op("ActivateLevelInteractables", &Level::ActivateLevelInteractables);
    // The plain name leads to the event version, which takes an AnimationEvent; the overload-like
    // SetInteractiveness(index, value) is for C++ callers.
    t.Op("SetInteractiveness", &Level::SetInteractivenessEvent);
    t.Op("SetAllInteractiveness", &Level::SetAllInteractivenessEvent);
    t.Op("ActivateAnimations", &Level::ActivateAnimations);
}

// Saved level 3, counter 2 and suffix "_Yes" give "003_2_Yes".
std::string Level::DecisionEventName(int counter, const std::string& suffix) {
    // At least three digits after the sign: a tampered store's -5 is "-005".
    const int saved = SaveManager::LoadCurrentLevel();
    char level[24];
    // The minus is written by hand so that the padding counts digits only; "%03d" would make -5
    // into "-05". Widening before the negation keeps INT_MIN from overflowing.
    if (saved < 0) std::snprintf(level, sizeof level, "-%03lld", -static_cast<long long>(saved));
    else std::snprintf(level, sizeof level, "%03d", saved);
    return std::string(level) + "_" + std::to_string(counter) + suffix;
}

// Makes this level the live one and rewinds the line cursor, but keeps a beat that is already set;
// ResetData is the call that goes back to the root beat.
void Level::StartLevel() {
    instance = this;
    LineHistory::Begin(id());
    if (GameplayWindow* hud = UIManager::Hud()) {
        for (int i = 0; i < 2 && i < static_cast<int>(hud->options.size()); ++i) {
            OptionUI* option = hud->options[i].get();
            Button* button = option ? option->button.get() : nullptr;
            if (!button) continue;
            // The buttons belong to the HUD, not to the level, so a listener from an earlier
            // StartLevel may still be there. Left in place, it would make one press choose twice.
            button->onClick.RemoveAllListeners();
            Ref<Level> self(this);
            const SoundEffect* pick = option->pickSound;
            // The listener can outlive the level, so it holds a Ref and checks it on each press.
            // The index is captured by value and becomes the choice given to NextAnimation.
            button->onClick.AddListener([self, i, pick] {
                Audio::Get().PlayEffect(pick);
                if (Level* l = self.get()) l->NextAnimation(i);
            });
        }
    }
    currentDialogue_ = 0;
    if (anmtr) anmtr->speed = 1;
    if (!currentScriptableLevel) currentScriptableLevel = rootScriptableLevel;
    // A timeline may branch on saved values; it names them "saved:KEY".
    if (anmtr && anmtr->controller)
        for (const AnimatorParameter& p : anmtr->controller->parameters)
            if (p.name.rfind(kSavedPrefix, 0) == 0)
                anmtr->SetInteger(p.name, PreferenceStore::Current().GetInt(p.name.substr(sizeof kSavedPrefix - 1), -1));
}

// Rewinds the story position only: the button listeners, the paused flag and the pickup and choice
// counters stay as they are.
void Level::ResetData() {
    currentDialogue_ = 0;
    if (anmtr) anmtr->speed = 1;
    currentScriptableLevel = rootScriptableLevel;
}

// Shows the next line of the current beat. _extra picks the speaker among extras and is ignored
// when the line belongs to the main character. StartLevel and ResetData put the cursor back to 0,
// while a change of beat in NextAnimation or SetScriptableLevel leaves it where it is.
void Level::StartDialogue(int _extra) {
    const int index = currentDialogue_++;
    const ScriptableLevel* beat = currentScriptableLevel;
    // The cursor still moves on, so the lines after a gap keep their places.
    if (!beat || index < 0 || index >= static_cast<int>(beat->dialogues.size())) {
        Log::Error("Level " + gameObject().name + ": no line " + std::to_string(index) + " in beat " +
                   (beat ? beat->id : std::string("(none)")));
        return;
    }
    const Dialogue& line = beat->dialogues[index];
    DialogueBoxUI* balloon = nullptr;
    std::string name;
    Color color;
    if (line.isMainCharacter) {
        // A missing main character is not reported here; the balloon stays null and the check
        // further down logs it.
        Character* mc = mainCharacter.get();
        balloon = BalloonOf(mc);
        if (mc) {
            name = mc->characterName;
            color = mc->characterColor;
        }
    } else {
        ExtraCharacter* extra =
            _extra >= 0 && _extra < static_cast<int>(extras.size()) ? extras[_extra].get() : nullptr;
        if (!extra) {
            Log::Error("Level " + gameObject().name + ": no extra character " + std::to_string(_extra) +
                       " for line " + std::to_string(index) + " of beat " + beat->id);
            return;
        }
        balloon = BalloonOf(extra);
        Factions alliance = SaveManager::LoadAlliance();
        // A gangster's name and colour follow the alliance the player has saved: Snyder for
        // RED_DRAGONS, Tsunami for any other side. With no alliance yet, the extra's own name and
        // colour are used.
        if (extra->extraType == ExtraCharacterType::Gangster && alliance != Factions::NONE) {
            bool red = alliance == Factions::RED_DRAGONS;
            name = red ? "Snyder" : "Tsunami";
            color = red ? kSnyderColor : kTsunamiColor;
        } else {
            name = extra->characterName;
            color = extra->characterColor;
        }
    }
    if (!balloon) {
        Log::Error("Level " + gameObject().name + ": the speaker of line " + std::to_string(index) + " has no balloon");
        return;
    }
    // What the player reads is in their language; the log above names the source.
    const std::string shownName = Tr(name);
    const std::string shown = Tr(line.dialogue);
    if (Text* tag = balloon->txtNameTag.get()) {
        tag->text = shownName;
        tag->color = color;
    }
    if (balloon->anim) balloon->anim->SetBool("isThought", line.isThought);
    if (Trace::Enabled())
        Trace::Emit("line", {{"speaker", shownName}, {"text", shown}, {"thought", line.isThought}});
    // The history gets the untranslated name and line, unlike the balloon and the trace.
    LineHistory::Add(id(), name, line.dialogue, line.isThought);
    // Remembered for the wait that usually follows: LateUpdate places "Continue" over this balloon
    // and IEWaitForInput plays its sound.
    lastBalloon_ = balloon;
    balloon->SetCurrentDialogue(shown);
    // The balloon announces what it shows as speech; a thought is said as one.
    if (line.isThought && !shownName.empty())
        Accessibility::Get().Restate(shownName + ": " + shown, LineHistory::Format({name, line.dialogue, true}));
}

void Level::OnDestroy() { LineHistory::End(id()); }

// Without this, a level switched off in the middle of a wait would go on offering "Continue" once
// it is switched on again.
void Level::OnDisable() { waitingForTap_ = false; }

// The offer is repeated every frame while the wait lasts. If no line has been shown or the balloon
// has no image, it is made without a rectangle.
void Level::LateUpdate() {
    if (waitingForTap_) {
        DialogueBoxUI* balloon = lastBalloon_.get();
        Image* box = balloon ? balloon->sprBalloon.get() : nullptr;
        AccessibleButton::OfferContinue(*this, box ? box->GetComponent<RectTransform>() : nullptr);
    }
}

// Holds the timeline until the player taps. The speed drops to 0 before the coroutine starts, so
// no later timeline event can run during the wait.
void Level::WaitForInput() {
    if (anmtr) anmtr->speed = 0;
    waitingForTap_ = true;
    StartCoroutine(IEWaitForInput());
}

// Needs one tap when the text is complete and two when it is still typing: the first finishes the
// text, the second moves on.
Routine Level::IEWaitForInput() {
    // A tap, or Space or Enter; not a tap on a comfort button nor while an overlay holds the story.
    co_await WaitUntil{[] { return StoryPause::AdvanceRequested(); }};
    if (DialogueBoxUI::isTyping) {
        // This tap only completes the text; the next one moves the story on.
        if (DialogueBoxUI* b = BalloonOf(mainCharacter.get())) b->CompleteAutoText();
        // isTyping is one flag shared by all balloons and does not say which one is typing, so
        // each speaker's balloon is told to finish.
        for (const auto& e : extras)
            if (DialogueBoxUI* b = BalloonOf(e.get())) b->CompleteAutoText();
        // The short gap keeps the tap that finished the text apart from the next wait. The wait
        // then starts over as a new coroutine, with waitingForTap_ still true so that "Continue"
        // stays on offer.
        co_await WaitSeconds{0.12f};
        StartCoroutine(IEWaitForInput());
        co_return;
    }
    waitingForTap_ = false;
    if (DialogueBoxUI* b = lastBalloon_.get()) Audio::Get().PlayEffect(b->continueSound);
    // No line was typing at the check above and nothing has suspended since, so ResumeAnimation is
    // not turned away by a typing line.
    ResumeAnimation();
}

// Holds the timeline for something other than a tap. Nothing here clears paused: whoever finishes
// the event must set it to false, or the level stays still.
void Level::WaitForInputEvent() {
    if (anmtr) anmtr->speed = 0;
    paused = true;
    StartCoroutine(IEWaitForInputEvent());
}

Routine Level::IEWaitForInputEvent() {
    co_await WaitUntil{[this] { return !paused; }};
    // Resuming while a line still types would be refused and never retried:
    // let the line finish first so the level cannot stall.
    co_await WaitUntil{[] { return !DialogueBoxUI::isTyping; }};
    ResumeAnimation();
}

bool Level::AnyBalloonTyping() const { return DialogueBoxUI::isTyping; }

void Level::HideBalloons() {
    SetShown(BalloonOf(mainCharacter.get()), false);
    for (const auto& e : extras) SetShown(BalloonOf(e.get()), false);
}

// Lets the timeline run again and hides the balloons. It does neither while a line is typing and
// does not try again later, so a caller has to wait for the typing to end first, as both wait
// coroutines do.
void Level::ResumeAnimation() {
    if (VibrationManager* v = VibrationManager::Instance.get()) {
        // The vibration runs on the UI manager and starts before the typing check, so a call that
        // is turned away still vibrates.
        if (UIManager* ui = UIManager::instance.get()) ui->StartCoroutine(v->TriggerVibration(0, 1, HapticTypes::MediumImpact));
    }
    if (AnyBalloonTyping()) return;
    if (anmtr) anmtr->speed = 1;
    HideBalloons();
}

// Shows the current beat's choices on the HUD, then reports the translated captions to the trace
// and to screen readers. Without a HUD or a beat it does nothing.
void Level::ShowOptionsButtons() {
    GameplayWindow* hud = UIManager::Hud();
    if (!hud || !currentScriptableLevel) return;
    hud->ShowOptions();
    const auto& options = currentScriptableLevel->optionSelections.options;
    hud->SetOptionImage(options);
    if (Trace::Enabled()) {
        std::vector<std::string> captions;
        for (const Option& o : options) captions.push_back(Tr(o.tag));
        Trace::Emit("options", {{"captions", captions}});
    }
    for (const Option& o : options) Accessibility::Get().Announce(Tr(o.tag));
}

// Carries out a choice: counts and reports it, applies its reward and saved value, then branches
// the timeline and moves to the option's beat. A beat without options is logged and changes
// nothing.
void Level::NextAnimation(int _next) {
    const ScriptableLevel* beat = currentScriptableLevel;
    const int count = beat ? static_cast<int>(beat->optionSelections.options.size()) : 0;
    if (count == 0) {
        Log::Error("Level " + gameObject().name + ": a choice was made on a beat without options");
        return;
    }
    // Keeps the index inside the beat's options: with two options, 5 becomes 1 and -1 becomes 0.
    const int choice = _next < 0 ? 0 : (_next > count - 1 ? count - 1 : _next);
    Level* live = instance ? instance.get() : this;
    // Raised before the event name is built, so the first choice of a level is reported as 1. The
    // count is kept on the live level, which need not be this one.
    live->noGivenItems += 1;

    // The event names the button that was pressed, before the clamp.
    std::string label;
    if (GameplayWindow* hud = UIManager::Hud()) {
        if (_next >= 0 && _next < static_cast<int>(hud->options.size()) && hud->options[_next]) {
            // The label is read from the text on the button's first child and stays empty if there
            // is none.
            GameObject& button = hud->options[_next]->gameObject();
            if (button.childCount() > 0)
                if (Text* t = button.child(0)->GetComponent<Text>()) label = t->text;
            // The name is made from the English caption whatever language shows.
            const std::string& source = hud->options[_next]->sourceTag;
            // The source caption replaces the label only if its translation is what the button
            // shows; a button with other text keeps that text in the event name.
            if (!source.empty() && label == Tr(source)) label = source;
        }
    }
    PublisherAnalytics::Get().CustomEvent(DecisionEventName(live->noGivenItems, "_" + label), false, false);

    const Option& option = beat->optionSelections.options[choice];
    if (option.moneyReward != 0 && UIManager::instance && UIManager::instance->normalCurrencyCounter)
        UIManager::instance->normalCurrencyCounter->ChangeCurrency(option.moneyReward);
    // The value goes to the store and also into the running animator, because StartLevel copied
    // the saved values only once. Without the second step, a later branch in this timeline would
    // still see the old value. Timelines that do not declare the parameter are skipped.
    if (option.willSaveData) {
        PreferenceStore::Current().SetInt(option.saveDataName, option.savedData);
        const std::string saved = kSavedPrefix + option.saveDataName;
        if (anmtr && anmtr->HasParameter(saved)) anmtr->SetInteger(saved, option.savedData);
    }

    // Hides the main character's balloon alone, where ResumeAnimation hides those of the extras
    // too.
    SetShown(BalloonOf(mainCharacter.get()), false);
    if (GameplayWindow* hud = UIManager::Hud()) hud->HideOptions();
    if (anmtr) anmtr->SetInteger("Option", choice);
    if (!option.isRight)
        if (VibrationManager* v = VibrationManager::Instance.get())
            v->StartCoroutine(v->TriggerVibration(0, 1, HapticTypes::Failure));
    // "Option" and "isRight" must be set before the trigger, since the transition that "Continue"
    // starts may branch on them.
    if (anmtr) {
        anmtr->SetBool("isRight", option.isRight);
        anmtr->SetTrigger("Continue");
    }
    // Comes last, once the option's other fields have been used. A null nextLevel is stored as it
    // is, unlike in NextAnimationByDrag, and leaves no beat until one is set, for instance by
    // SetScriptableLevel.
    currentScriptableLevel = option.nextLevel;
}

// The branch taken when an item is dragged instead of a button pressed. It does nothing while the
// level is paused, passes _next to the animator without a clamp, leaves "isRight" as it was, and
// counts or reports no choice.
void Level::NextAnimationByDrag(int _next, const ScriptableLevel* _level) {
    if (paused) return;
    SetShown(BalloonOf(mainCharacter.get()), false);
    if (GameplayWindow* hud = UIManager::Hud()) {
        hud->HideOptions();
        if (hud->inventoryHolder) hud->inventoryHolder->SetBool("isShown", false);
    }
    if (anmtr) {
        anmtr->SetInteger("Option", _next);
        anmtr->SetTrigger("Continue");
    }
    // An outcome without a beat of its own keeps the current one (a null
    // beat would leave the level without lines).
    if (_level) currentScriptableLevel = _level;
}

void Level::SetScriptableLevel(const ScriptableLevel* _level) {
    if (_level) currentScriptableLevel = _level;
}

// Only 1 means success; any other value is reported as a failed level. The analytics event goes
// out even when there is no result window.
void Level::EndAnimation(int _success) {
    const int level = SaveManager::LoadCurrentLevel();
    if (level == 2)
        if (RatingManager* r = RatingManager::Instance.get()) r->ShowRatingManager();
    ScoreWindow* result = ResultWindow();
    // Set before Show, so the window already knows the outcome when it opens.
    if (result) result->isRight = _success == 1;
    if (_success == 1) PublisherAnalytics::Get().LevelComplete(level, 0);
    else PublisherAnalytics::Get().LevelFail(level, 0);
    if (result) result->Show(true);
    else Log::Error("Level " + gameObject().name + ": there is no result window to show");
}

// Skips the result screen's verdict and passes the text straight to the window's intermission. The
// score window does the work, so without one the error is logged and the story does not move on.
void Level::LoadNextDirectly(std::string _transitionText) {
    if (ScoreWindow* result = ResultWindow()) result->CompleteLevelWithIntermission(_transitionText);
    else Log::Error("Level " + gameObject().name + ": there is no result window for the transition");
}

// Unlike the result window, a missing fade window is passed over without a log entry, here and in
// ReturnFromFade.
void Level::StartFade() {
    if (UIManager::instance && UIManager::instance->fadeWindow) UIManager::instance->fadeWindow->Show(false);
}

void Level::ReturnFromFade() {
    if (UIManager::instance && UIManager::instance->fadeWindow) UIManager::instance->fadeWindow->Hide(true);
}

}  // namespace mw
