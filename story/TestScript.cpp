/*
 * Plays camera states in a scene without a level, under the cover of the fade window. Enabling the
 * component starts a coroutine that hides the gameplay window a frame later and shows the fade;
 * from then on Update polls two keys, and each sets a text and one action on that same window and
 * shows it again. The actions run later than the code that sets them, so each captures a Ref to
 * this object and tests it before playing a state on the animator found in OnEnable.
 */
#include "story/TestScript.h"

#include "platform/input/Input.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(TestScript) {
    t.Field("levelIcons", &TestScript::levelIcons);
    t.Op("PlayOneEyeAnimation", &TestScript::PlayOneEyeAnimation);
    t.Op("PlaySteadyAnimation", &TestScript::PlaySteadyAnimation);
    t.Op("PlayDeadEyeReplaceAnimation", &TestScript::PlayDeadEyeReplaceAnimation);
}

namespace {

// Null without a UIManager or without its fade window; both callers then return before setting any
// action.
FadeWindow* Fade() { return UIManager::instance ? UIManager::instance->fadeWindow.get() : nullptr; }

}  // namespace

void TestScript::OnEnable() {
    animator = GetComponent<Animator>();
    StartCoroutine(LateStart());
}

Routine TestScript::LateStart() {
    // UIManager::instance is looked up after this wait, not when OnEnable starts the coroutine.
    co_await WaitFrame{};
    if (UIManager* ui = UIManager::instance.get())
        if (GameplayWindow* hud = ui->gameplayWindow.get()) hud->Hide(true);
    FadeWindow* fade = Fade();
    if (!fade) co_return;
    fade->middleTime = 2;
    fade->SetFadeColor(Color::Black());
    fade->ChangeText("Meanwhile...", Color::White());
    fade->Show(true);
    Ref<TestScript> self(this);
    fade->endAction = [self] {
        if (TestScript* s = self.get()) s->PlayOneEyeAnimation();
    };
}

void TestScript::Update() {
    FadeWindow* fade = Fade();
    if (!fade) return;
    Ref<TestScript> self(this);
    if (Input::GetKeyDown("k")) {
        fade->ChangeText("The player completes level 5.");
        fade->midAction = [self] {
            if (TestScript* s = self.get()) s->PlaySteadyAnimation();
        };
        fade->Show(true);
    }
    if (Input::GetKeyDown("l")) {
        fade->ChangeText("Meanwhile...");
        fade->endAction = [self] {
            if (TestScript* s = self.get()) s->PlayDeadEyeReplaceAnimation();
        };
        fade->Show(true);
    }
}

void TestScript::Play(const char* state) {
    if (Animator* a = animator.get()) a->Play(state);
}

void TestScript::PlayOneEyeAnimation() { Play("ANM_CameraZoomDeadEye"); }
void TestScript::PlaySteadyAnimation() { Play("ANM_CameraSteadyWithChara"); }
void TestScript::PlayDeadEyeReplaceAnimation() { Play("ANM_CameraDeadEyeReplace"); }

}  // namespace mw
