/*
 * Polls the keys once a frame and turns them into focus moves, presses of the focused element or
 * picks of an option. The way on is not pushed from here: StoryPause asks for it through
 * AdvancePressed, which reads the same Space or Enter but answers only while nothing has the
 * focus.
 */
#include "ui/KeyboardControls.h"

#include "platform/input/Input.h"
#include "platform/services/Accessibility.h"
#include "ui/StoryPause.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_SYSTEM(KeyboardControls, -85)

namespace {

bool ConfirmDown() { return Input::GetKeyDown("space") || Input::GetKeyDown("return"); }

}  // namespace

bool KeyboardControls::AdvancePressed() { return ConfirmDown() && Accessibility::Get().FocusedId() == 0; }

// `index` counts from 0, so key 1 passes 0. Options that are hidden, inactive or not interactable
// are refused, so a key can't pick what a pointer couldn't.
bool KeyboardControls::ChooseOption(int index) {
    GameplayWindow* hud = UIManager::Hud();
    if (!hud || index < 0 || index >= static_cast<int>(hud->options.size())) return false;
    Animator* holder = hud->optionsHolder.get();
    OptionUI* option = hud->options[index].get();
    Button* button = option ? option->button.get() : nullptr;
    if (!holder || !holder->GetBool("isShown") || !button || !button->gameObject().activeInHierarchy() ||
        !button->IsInteractable())
        return false;
    button->Press();
    return true;
}

void KeyboardControls::BeginFrame() {
    Accessibility& a11y = Accessibility::Get();
    // Tab comes before the confirm keys, so with both down in one frame the newly focused element
    // is pressed.
    if (Input::GetKeyDown("tab")) Input::GetKey("shift") ? a11y.FocusPrevious() : a11y.FocusNext();
    if (ConfirmDown() && a11y.FocusedId() != 0) a11y.ActivateFocused();
    if (StoryPause::Held()) return;  // an open overlay takes its own keys
    if (Input::GetKeyDown("1")) ChooseOption(0);
    if (Input::GetKeyDown("2")) ChooseOption(1);
}

}  // namespace mw
