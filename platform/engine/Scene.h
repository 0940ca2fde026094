#pragma once
// The one scene: owns the top-level objects, runs the lifecycle calls and
// destroys at the end of the frame. Levels and the hub are templates
// instantiated into it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace mw {

class Scene {
public:
    explicit Scene(const Clock& clock);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // An empty active object under `parent` (top level when null).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

    // Marks for destruction at the end of this frame; until then the object
    // and its components exist and keep working.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    size_t rootCount() const;
    GameObject* root(size_t i) const;
    // A top-level object and then children by path "Root/Child".
    GameObject* Find(std::string_view path) const;

    // Every component of a type, in creation order; active ones only unless asked.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (ObjectId id : IdsOf(T::StaticType())) {
            auto* c = static_cast<Component*>(Object::Find(id));
            if (!c || !c->KnownType().IsA(T::StaticType())) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            out.push_back(static_cast<T*>(c));
        }
        return out;
    }
    // The active components of two types together, in creation order (the
    // draw list's world layer: sprites and world texts).
    std::vector<Component*> FindObjectsOfTypes(const ComponentType& a, const ComponentType& b) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // A place in the creation order, for things made without a component of
    // their own (a batch's sprites sort among the renderers by it).
    uint64_t TakeSerial() { return ++nextSerial_; }
    static uint64_t SerialOf(const Component& c) { return c.serial_; }

    RoutineScheduler& routines() { return routines_; }
    const Clock& clock() const { return clock_; }

    // Moves built trees to the top level and activates them as one batch:
    // every Awake of all of them before any OnEnable.
    void AdoptAsRoots(const std::vector<GameObject*>& objects);

    // Inactive holder for trees being built, so no lifecycle call runs early.
    GameObject* limbo() const { return limbo_.get(); }

    // Frame phases, called by the engine in its fixed order.
    void RunPendingStarts();
    void CallFixedUpdate();
    void CallUpdate();
    void CallLateUpdate();
    void ProcessDestroyQueue();

    // The scene the running game plays in (set by the engine).
    static Scene* Current();
    static void SetCurrent(Scene* scene);

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* c);
    // Ids of the components of a type or of a type derived from it, in
    // creation order: a search by type walks only its candidates.
    const std::vector<ObjectId>& IdsOf(const ComponentType& type) const;
    // Runs created/enabled for the subtree that has just become active.
    void Activate(GameObject* object) { Activate(std::vector<GameObject*>{object}); }
    void Activate(const std::vector<GameObject*>& objects);
    // Runs disabled for the subtree that has just become inactive.
    void Deactivate(GameObject* object);
    void Enable(Component* c);
    void Disable(Component* c);
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);
    // Started, active and enabled components, in creation order.
    template <class Fn>
    void ForEachComponent(Fn fn);
    static bool Live(const Component& c);

    const Clock& clock_;
    RoutineScheduler routines_;
    std::unique_ptr<GameObject> root_;   // hidden parent of every top-level object
    std::unique_ptr<GameObject> limbo_;  // hidden and inactive
    std::vector<ObjectId> components_;
    uint64_t nextSerial_ = 0;
    std::unordered_map<const ComponentType*, std::vector<ObjectId>> byType_;  // each type and its bases
    std::vector<ObjectId> unstarted_;  // components whose Start has not run, in creation order
    std::vector<std::pair<ObjectId, bool>> destroyQueue_;  // id, is a GameObject
};

}  // namespace mw
