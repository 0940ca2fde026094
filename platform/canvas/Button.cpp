/*
 * Guards the click event, so a pointer click and the "Press" op both respect IsInteractable.
 */
#include "platform/canvas/Button.h"

namespace mw {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

MW_DEFINE_COMPONENT(Button) {
    t.Field("onClick", &Button::onClick);
    t.Op("Press", &Button::Press);
}

}  // namespace mw
