#pragma once
// A delayed nudge: once started, shows its hint object after `delay` seconds
// of game time unless stopped first. Stopping also hides the hint. A hint
// that shows is said to screen readers.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "ui/SpokenHint.h"

namespace mw {

class Reminder : public Component {
    MW_COMPONENT(Reminder, Component)
public:
    float delay = 0;  // seconds from the start to showing the hint
    Ref<GameObject> reminder;  // the hint
    RoutineHandle ieShowReminder;  // the wait last started by StartReminder
    Ref<Animator> anmtr;  // optional; bool "OptionChosen"

    // Starts the wait afresh: a wait still running from an earlier start is
    // dropped, so a stop always keeps the hint hidden.
    void StartReminder();
    void StopReminder();

    Routine IEShowReminder();

protected:
    void LateUpdate() override;

private:
    SpokenHint spoken_;
};

}  // namespace mw
