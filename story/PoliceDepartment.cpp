/*
 * Runs the hub from its arrival to the next level. Enabling it reads the stored phase, holds a
 * steady camera state and leaves an end action on the fade window that starts the phase's camera
 * move. The timeline then calls the operations registered here; WaitForInput freezes the
 * controller until a tap or the timer releases it. GoToNextLevel saves the next level and phase
 * and starts a fade, in whose middle the level manager replaces the hub.
 */
#include "story/PoliceDepartment.h"

#include "platform/log/Trace.h"

#include "characters/ExtraCharacter.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/i18n/Strings.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "story/LevelManager.h"
#include "story/Picture.h"
#include "story/SaveManager.h"
#include "ui/AccessibleButton.h"
#include "ui/DialogueBoxUI.h"
#include "ui/StoryPause.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(PoliceDepartment) {
    t.Field("currentPhase", &PoliceDepartment::currentPhase);
    t.Field("pictures", &PoliceDepartment::pictures);
    t.Field("officer", &PoliceDepartment::officer);
    t.Field("PDCamera", &PoliceDepartment::PDCamera);
    t.Field("anmtr", &PoliceDepartment::anmtr);
    t.Field("timer", &PoliceDepartment::timer);
    t.Field("timerGoal", &PoliceDepartment::timerGoal);
    t.Op("GoToNextLevel", &PoliceDepartment::GoToNextLevel);
    t.Op("DiscardPicture", &PoliceDepartment::DiscardPicture);
    t.Op("PlayCameraZoomDeadEye", &PoliceDepartment::PlayCameraZoomDeadEye);
    t.Op("PlayCameraDeadEyeReplace", &PoliceDepartment::PlayCameraDeadEyeReplace);
    t.Op("WaitForInput", &PoliceDepartment::WaitForInput);
    t.Op("StartDialogue", &PoliceDepartment::StartDialogue);
    t.Op("PlaySound", &PoliceDepartment::PlaySound);
    t.Op("PlayMusic", &PoliceDepartment::PlayMusic);
    t.Op("StopMusic", &PoliceDepartment::StopMusic);
}

namespace {

// GoToNextLevel wraps at this count, so it stores only 0 or 1. A new phase needs a higher count as
// well as a case in OnEnable.
constexpr int kPhaseCount = 2;

FadeWindow* Fade() { return UIManager::instance ? UIManager::instance->fadeWindow.get() : nullptr; }

}  // namespace

Animator* PoliceDepartment::Controller() const {
    if (Animator* a = anmtr.get()) return a;
    return GetComponent<Animator>();
}

// Null without an officer or without a balloon on the officer; callers handle both alike.
DialogueBoxUI* PoliceDepartment::OfficerBalloon() const {
    ExtraCharacter* o = officer.get();
    return o ? o->dialogueBalloon.get() : nullptr;
}

void PoliceDepartment::OnEnable() {
    instance = this;
    for (const Ref<Picture>& p : pictures)
        if (Picture* picture = p.get()) picture->pd = this;

    const int stored = SaveManager::LoadPDPhase();
    currentPhase = static_cast<PDPhases>(stored);

    FadeWindow* fade = Fade();
    // A pending end action belongs to a transition that is not ours to take over.
    if (fade && fade->endAction) return;

    // The actions capture this reference instead of the bare pointer, because the fade window may
    // call them after the hub is gone; the reference is then empty and nothing happens.
    Ref<PoliceDepartment> self(this);
    switch (currentPhase) {
        case PDPhases::mainCharaIntroduction:
            // The steady state covers the time until the fade ends, and the end action then starts
            // the zoom. Without a fade window the camera stays in this state.
            if (Animator* a = Controller()) a->Play("ANM_CameraSteady");
            if (fade)
                fade->endAction = [self] {
                    if (PoliceDepartment* pd = self.get()) pd->PlayCameraZoomDeadEye();
                };
            break;
        case PDPhases::removeDeadEye:
            if (Animator* a = Controller()) a->Play("ANM_CameraSteadyWithChara");
            if (fade)
                fade->endAction = [self] {
                    if (PoliceDepartment* pd = self.get()) pd->PlayCameraDeadEyeReplace();
                };
            break;
        default:
            Log::Warning(std::string("PoliceDepartment ") + gameObject().name + ": saved \"" + SaveManager::kPDPhase +
                         "\" is " + std::to_string(stored) + ", not a hub phase; no camera sequence plays");
            break;
    }
}

// A hub disabled in the middle of a wait must not go on offering "Continue" when it is enabled
// again.
void PoliceDepartment::OnDisable() { waitingForTap_ = false; }

void PoliceDepartment::LateUpdate() {
    if (!waitingForTap_) return;
    DialogueBoxUI* balloon = OfficerBalloon();
    Image* box = balloon ? balloon->sprBalloon.get() : nullptr;
    AccessibleButton::OfferContinue(*this, box ? box->GetComponent<RectTransform>() : nullptr);
}

void PoliceDepartment::Update() {
    // Counting stops with the first value above the goal, so the timer does pass it and the wait's
    // test for timerGoal or more comes true. With a goal of 3 it may rest at 3.01.
    if (timer <= timerGoal) timer += Time::deltaTime();
}

void PoliceDepartment::GoToNextLevel() {
    // Saved before the fade starts, because LoadLevel reads the saved number in the middle of it.
    SaveManager::SaveCurrentLevel(SaveManager::NextLevel());
    if (FadeWindow* fade = Fade()) {
        fade->ClearText();
        Ref<PoliceDepartment> self(this);
        // Set before Show, so that the level change is in place when the fade begins.
        fade->midAction = [self] {
            if (PoliceDepartment* pd = self.get()) pd->GoToNextLevelMidFade();
        };
        fade->SetFadeColor(Color{1, 1, 1, 1});
        fade->middleTime = 0;
        fade->Show(true);
    } else {
        Log::Error("PoliceDepartment " + gameObject().name + ": there is no fade window to leave the hub");
    }
    // Non-negative, so that a damaged stored phase still lands on a real one.
    const int next = ((static_cast<int>(currentPhase) + 1) % kPhaseCount + kPhaseCount) % kPhaseCount;
    // Phase 0 leads to 1 and 1 back to 0. A stored -4 becomes -3, whose remainder is -1; adding 2
    // gives 1.
    currentPhase = static_cast<PDPhases>(next);
    // The next hub reads this in OnEnable. It is saved even when there is no fade window and the
    // level does not change.
    SaveManager::SavePDPhase(next);
}

void PoliceDepartment::GoToNextLevelMidFade() {
    // LoadLevel marks the manager's children for destruction, this hub among them when LoadPD made
    // it. They go at the end of the frame, so the lines below can still run.
    if (LevelManager* m = LevelManager::instance.get()) m->LoadLevel();
    else Log::Error("PoliceDepartment " + gameObject().name + ": there is no level manager to load the next level");
    // LoadPD gave the canvas the hub's camera, which goes with the hub, so the canvas has to be
    // handed to the main one.
    if (UIManager* ui = UIManager::instance.get())
        if (Canvas* canvas = ui->canvas()) canvas->worldCamera = Camera::main();
}

void PoliceDepartment::DiscardPicture(int discardedIndex) {
    Picture* picture = discardedIndex >= 0 && discardedIndex < static_cast<int>(pictures.size())
                           ? pictures[discardedIndex].get()
                           : nullptr;
    // An emptied slot is treated like an index out of range: a warning, and no picture changes.
    if (!picture) {
        Log::Warning("PoliceDepartment " + gameObject().name + ": no picture at index " +
                     std::to_string(discardedIndex) + " to cross out (" + std::to_string(pictures.size()) +
                     " pictures)");
        return;
    }
    picture->SetCrossed(true);
}

void PoliceDepartment::PlayCameraZoomDeadEye() {
    if (Animator* a = Controller()) a->Play("ANM_CameraZoomDeadEye");
}

void PoliceDepartment::PlayCameraDeadEyeReplace() {
    if (Animator* a = Controller()) a->Play("ANM_CameraDeadEyeReplace");
}

void PoliceDepartment::WaitForInput() {
    // Reset before the routine starts; a timer left at its goal by an earlier wait would end this
    // one at once.
    timer = 0;
    // Speed 0 freezes the hub's controller at the current moment; IEWaitForInput sets it back to
    // 1.
    if (Animator* a = Controller()) a->speed = 0;
    waitingForTap_ = true;
    StartCoroutine(IEWaitForInput());
}

Routine PoliceDepartment::IEWaitForInput() {
    co_await WaitUntil{[this] { return StoryPause::AdvanceRequested() || timer >= timerGoal; }};
    waitingForTap_ = false;
    // The briefing also moves on by itself; only a tap sounds.
    const bool tapped = timer < timerGoal;
    // The timer tells the two endings apart: a tap at 1.2 s with a goal of 3 plays the continue
    // sound, while running out at 3 hides the balloon silently.
    if (DialogueBoxUI* b = OfficerBalloon()) {
        if (tapped) Audio::Get().PlayEffect(b->continueSound);
        if (Animator* a = b->anim.get()) a->SetBool("isShown", false);
    }
    if (Animator* a = Controller()) a->speed = 1;
}

void PoliceDepartment::StartDialogue(std::string _dialogue) {
    ExtraCharacter* o = officer.get();
    DialogueBoxUI* balloon = OfficerBalloon();
    if (!balloon) {
        // The line is logged as the timeline passed it, before translation, so it can be found
        // there.
        Log::Warning("PoliceDepartment " + gameObject().name + ": the officer has no balloon for \"" + _dialogue + "\"");
        return;
    }
    // The name first: a screen reader hears the line with the tag it shows.
    const std::string shown = Tr(_dialogue);
    if (Text* tag = balloon->txtNameTag.get(); tag && o) {
        tag->text = Tr(o->characterName);
        tag->color = o->characterColor;
    }
    balloon->SetCurrentDialogue(shown);
    // The trace carries the translated name and text, as the player sees them.
    if (Trace::Enabled() && o)
        Trace::Emit("line", {{"speaker", Tr(o->characterName)}, {"text", shown}, {"thought", false}});
}

void PoliceDepartment::PlaySound(const SoundEffect* _sound) { Audio::Get().PlayEffect(_sound); }

void PoliceDepartment::PlayMusic(const MusicPiece* _music) { Audio::Get().PlayMusic(_music); }

void PoliceDepartment::StopMusic() { Audio::Get().StopMusic(); }

}  // namespace mw
