#pragma once
// Base of every scene component. Lifecycle calls, in the order the engine
// makes them (docs/architecture.md has the whole frame):
//   Awake        once, when the component first counts as active (created)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first FixedUpdate/Update
//   FixedUpdate  every physics step
//   Update       every frame
//   LateUpdate   every frame, after routines and animation
//   OnDisable    each time it stops being active and enabled; ends its routines
//   OnDestroy    once, at the end of the frame in which it was destroyed
#include <memory>
#include <string>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace mw {

class GameObject;
class Transform;
class Collider2D;
struct PointerEventData;

class Component : public Object {
public:
    static const ComponentType& StaticType();
    virtual const ComponentType& GetType() const { return StaticType(); }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(FindOnObject(T::StaticType()));
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(FindInChildren(T::StaticType(), includeInactive));
    }
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(FindInParent(T::StaticType()));
    }

    // Runs the routine at once up to its first wait; it then belongs to this
    // component and ends when the component is disabled or destroyed. An
    // inactive component starts nothing (a warning is logged).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRunning(RoutineHandle handle) const;

    // Pointer events over this object's collider or UI rectangle, and 2D
    // trigger contacts; delivered by the engine's input and physics phases.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    Component* FindOnObject(const ComponentType& type) const;
    Component* FindInChildren(const ComponentType& type, bool includeInactive) const;
    Component* FindInParent(const ComponentType& type) const;

    // GetType(), kept when added to an object: the engine's walks read it
    // without a virtual call.
    const ComponentType& KnownType() const { return type_ ? *type_ : GetType(); }

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;      // Awake was called
    bool onEnabled_ = false;  // OnEnable called and OnDisable not since
    bool started_ = false;
    bool destroyed_ = false;  // OnDestroy was called
    uint64_t serial_ = 0;     // creation order in its scene
};

}  // namespace mw
