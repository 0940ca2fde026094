/*
 * Forwards a component's requests to its owning object and, for enabling and routines, to that
 * object's scene. Little state is handled here beyond the enabled flag. The transform, routine and
 * search calls use owner_ unchecked, and it starts out null, so they cannot be made from a
 * constructor.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace mw {

// Built on the first call and kept, so every caller gets a reference to the same object.
const ComponentType& Component::StaticType() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = "Component";
        return t;
    }();
    return type;
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the scene is told, so isActiveAndEnabled already gives the new answer during
    // Enable or Disable.
    enabled_ = enabled;
    // Under an inactive object only the flag changes; the scene is not called.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled) owner_->scene().Enable(this);
    else owner_->scene().Disable(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return owner_->scene().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { owner_->scene().routines().Stop(handle); }
// Stops by this component's id, so no handles need to be kept.
void Component::StopAllCoroutines() { owner_->scene().routines().StopAll(id()); }
bool Component::IsRunning(RoutineHandle handle) const { return owner_->scene().routines().IsRunning(handle); }

Component* Component::FindOnObject(const ComponentType& type) const { return owner_->GetComponent(type); }
Component* Component::FindInChildren(const ComponentType& type, bool includeInactive) const {
    return owner_->GetComponentInChildren(type, includeInactive);
}
Component* Component::FindInParent(const ComponentType& type) const { return owner_->GetComponentInParent(type); }

}  // namespace mw
