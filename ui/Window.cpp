/*
 * Show and Hide both end in SetShown, which does nothing without an animator; the flag picks a
 * direct call or a coroutine.
 */
#include "ui/Window.h"

namespace mw {

MW_DEFINE_COMPONENT(Window) { t.Field("anmtrWindow", &Window::anmtrWindow); }

void Window::SetShown(bool shown) {
    if (Animator* a = anmtrWindow.get()) a->SetBool("isShown", shown);
}

void Window::Show(bool _useRoutine) {
    if (!_useRoutine) {
        SetShown(true);
        return;
    }
    // IEShow is virtual, so a derived window's own routine is what starts here.
    ieShow = StartCoroutine(IEShow());
}

Routine Window::IEShow() {
    SetShown(true);
    co_await WaitFrame{};
}

void Window::Hide(bool _useRoutine) {
    if (!_useRoutine) {
        SetShown(false);
        return;
    }
    ieHide = StartCoroutine(IEHide());
}

Routine Window::IEHide() {
    SetShown(false);
    co_await WaitFrame{};
}

}  // namespace mw
