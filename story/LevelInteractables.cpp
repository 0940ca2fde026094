// The level's interactables, as its timeline and the interactables address them.
#include "items/InteractableObject.h"
#include "platform/animation/Animator.h"
#include "story/Level.h"

namespace mw {

void Level::SetInteractiveness(int _index, bool _value) {
    if (_index < 0 || static_cast<size_t>(_index) >= interactableObjects.size()) return;
    if (InteractableObject* o = interactableObjects[static_cast<size_t>(_index)].get()) o->canInteract = _value;
}

void Level::SetAllInteractiveness(bool _value) {
    for (const Ref<InteractableObject>& r : interactableObjects)
        if (InteractableObject* o = r.get()) o->canInteract = _value;
}

// The event's int is the index and its float the switch: int 2 with float 1 enables the third
// interactable, float 0 disables it. An index outside the list changes nothing and logs nothing.
void Level::SetInteractivenessEvent(const AnimationEvent& _e) {
    SetInteractiveness(_e.intParameter, _e.floatParameter > 0);
}

void Level::SetAllInteractivenessEvent(const AnimationEvent& _e) { SetAllInteractiveness(_e.floatParameter > 0); }

void Level::ActivateAnimations() {
    for (const Ref<InteractableObject>& r : interactableObjects) {
        InteractableObject* o = r.get();
        if (!o) continue;
        Animator* target = nullptr;
        // The first active and enabled animator in the search wins. Failing that, the object's own
        // animator is taken without asking whether it is enabled, and an object with neither is
        // passed over.
        for (Animator* a : o->gameObject().GetComponentsInChildren<Animator>())
            if (a->isActiveAndEnabled()) {
                target = a;
                break;
            }
        if (!target) target = o->GetComponent<Animator>();
        if (target) target->SetBool("isActive", true);
    }
}

}  // namespace mw
