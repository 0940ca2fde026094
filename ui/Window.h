#pragma once
// Base of the game's panels: one show/hide protocol over the bool "isShown"
// of the window's animation controller; the template's animations do the rest.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace mw {

class Window : public Component {
    MW_COMPONENT(Window, Component)
public:
    Ref<Animator> anmtrWindow;  // set on the template
    RoutineHandle ieShow;       // the show routine last started by Show(true)
    RoutineHandle ieHide;       // the hide routine last started by Hide(true)

    // Without the routine: "isShown" = true at once. With it: starts IEShow.
    virtual void Show(bool _useRoutine);
    // "isShown" = true, then one frame.
    virtual Routine IEShow();
    virtual void Hide(bool _useRoutine);
    // "isShown" = false, then one frame.
    virtual Routine IEHide();

protected:
    Window() = default;
    void SetShown(bool shown);
};

}  // namespace mw
