/*
 * Owns the object tree of a scene and drives the life of its components: Activate calls Awake and
 * then OnEnable, RunPendingStarts calls Start, and the update calls reach only components that are
 * started and live. Destroy just queues; ProcessDestroyQueue does the teardown and removes dead
 * ids from the lists. Callbacks may destroy or deactivate other objects, so the loops hold ids
 * instead of pointers and look each one up again before use.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <iterator>

namespace mw {
namespace {
Scene* g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::SetCurrent(Scene* scene) { g_current = scene; }

Scene::Scene(const Clock& clock) : clock_(clock), routines_(clock) {
    root_.reset(new GameObject(this, "<scene>"));
    root_->isSceneRoot_ = true;
    root_->activeInHierarchy_ = true;
    // Objects created under limbo_ take over its inactive state; AdoptAsRoots can move them under
    // root_ and switch them on later.
    limbo_.reset(new GameObject(this, "<limbo>"));
    limbo_->isSceneRoot_ = true;
    limbo_->activeSelf_ = false;
    limbo_->activeInHierarchy_ = false;
}

Scene::~Scene() {
    // Routines go first, so coroutine frames are destroyed while the objects they refer to still
    // exist.
    routines_.Clear();
    // Teardown is not a frame: no OnDisable/OnDestroy calls, just release.
    root_.reset();
    limbo_.reset();
    // Another scene may have become current in the meantime, and its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

void Scene::Register(Component* c) {
    c->serial_ = ++nextSerial_;
    components_.push_back(c->id());
    unstarted_.push_back(c->id());
    // Listed under its own type and every base, so looking up a base type also finds the derived
    // components without a scan.
    for (const ComponentType* t = &c->GetType(); t; t = t->base) byType_[t].push_back(c->id());
}

// The list can hold ids of destroyed components until ProcessDestroyQueue sweeps it, so callers
// must look each one up. An unknown type gives a shared empty list, which keeps the returned
// reference valid.
const std::vector<ObjectId>& Scene::IdsOf(const ComponentType& type) const {
    static const std::vector<ObjectId> none;
    auto it = byType_.find(&type);
    return it == byType_.end() ? none : it->second;
}

std::vector<Component*> Scene::FindObjectsOfTypes(const ComponentType& a, const ComponentType& b) const {
    // Each list is in creation order; merging them walks only these two kinds.
    auto live = [](const std::vector<ObjectId>& ids, const ComponentType& type) {
        std::vector<Component*> out;
        out.reserve(ids.size());
        for (ObjectId id : ids) {
            auto* c = static_cast<Component*>(Object::Find(id));
            if (c && c->KnownType().IsA(type) && c->gameObject().activeInHierarchy()) out.push_back(c);
        }
        return out;
    };
    std::vector<Component*> x = live(IdsOf(a), a), y = live(IdsOf(b), b), out;
    out.reserve(x.size() + y.size());
    // std::merge needs both inputs sorted by serial_. They are, because Register appends with
    // rising serials and the sweeps keep the order.
    std::merge(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(out),
               [](const Component* p, const Component* q) { return p->serial_ < q->serial_; });
    return out;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject* holder = parent ? parent : root_.get();
    auto obj = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* o = obj.get();
    o->parent_ = holder;
    o->activeInHierarchy_ = holder->activeInHierarchy_;
    holder->Append(std::move(obj));
    return o;
}

size_t Scene::rootCount() const { return root_->childCount(); }
GameObject* Scene::root(size_t i) const { return root_->child(i); }

GameObject* Scene::Find(std::string_view path) const { return root_->Find(path); }

// Moves every object before activating any, so that an Awake can already find the others under the
// root.
void Scene::AdoptAsRoots(const std::vector<GameObject*>& objects) {
    std::vector<GameObject*> activate;
    for (GameObject* o : objects) {
        if (!o->parent_) continue;
        std::unique_ptr<GameObject> self = o->Detach();
        if (!self) continue;
        o->parent_ = root_.get();
        root_->Append(std::move(self));
        if (o->activeSelf_) activate.push_back(o);
    }
    Activate(activate);
}

void Scene::Activate(const std::vector<GameObject*>& objects) {
    // Created for the whole subtree first, then enabled, so that an OnEnable
    // may rely on everything the subtree registered in its Awake calls.
    std::vector<ObjectId> comps;
    auto mark = [&](auto&& self, GameObject* o) -> void {
        o->activeInHierarchy_ = true;
        for (const auto& c : o->components_) comps.push_back(c->id());
        o->EachChild([&](GameObject* ch) {
            // A child switched off by its own flag is left out together with everything below it.
            if (ch->activeSelf_) self(self, ch);
        });
    };
    for (GameObject* object : objects) mark(mark, object);
    for (ObjectId id : comps) {
        auto* c = static_cast<Component*>(Object::Find(id));
        // Tested per component because an earlier Awake may have destroyed this one, awoken it or
        // deactivated its owner.
        if (!c || c->awake_ || !c->owner_->activeInHierarchy_) continue;
        c->awake_ = true;
        c->Awake();
    }
    for (ObjectId id : comps) {
        auto* c = static_cast<Component*>(Object::Find(id));
        if (!c || !c->awake_ || !c->enabled_ || c->onEnabled_ || !c->owner_->activeInHierarchy_) continue;
        // Set before the call, so that a nested Activate or Enable does not call OnEnable twice
        // and Disable knows an OnDisable is owed.
        c->onEnabled_ = true;
        c->OnEnable();
    }
}

void Scene::Deactivate(GameObject* object) {
    std::vector<ObjectId> comps;
    auto mark = [&](auto&& self, GameObject* o) -> void {
        // A branch that is already inactive needs no second visit. The flags of the whole subtree
        // are cleared before the first OnDisable runs, so each callback sees it inactive.
        if (!o->activeInHierarchy_) return;
        o->activeInHierarchy_ = false;
        for (const auto& c : o->components_) comps.push_back(c->id());
        o->EachChild([&](GameObject* ch) { self(self, ch); });
    };
    mark(mark, object);
    for (ObjectId id : comps) {
        auto* c = static_cast<Component*>(Object::Find(id));
        if (c && c->onEnabled_) Disable(c);
    }
}

// Awake comes first if it has not run yet, since OnEnable may rely on what it set up. enabled_ is
// only read here, so it must be set before the call.
void Scene::Enable(Component* c) {
    if (!c->awake_) {
        c->awake_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->onEnabled_ && c->owner_->activeInHierarchy_) {
        c->onEnabled_ = true;
        c->OnEnable();
    }
}

void Scene::Disable(Component* c) {
    if (!c->onEnabled_) return;
    c->onEnabled_ = false;
    // Stopped before OnDisable, so that the component's routines no longer count as running when
    // the callback looks.
    routines_.StopAll(c->id());
    c->OnDisable();
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->isSceneRoot_ || object->destroyPending_) return;
    // Keeps an object from being queued twice.
    object->destroyPending_ = true;
    destroyQueue_.push_back({object->id(), true});
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // The component is not marked here, so it can be queued again; a later entry is skipped once
    // its id finds nothing.
    destroyQueue_.push_back({component->id(), false});
}

// Works in the order OnDisable, OnDestroy, release, each over the whole subtree, so an OnDestroy
// can still reach its parents and children.
void Scene::DestroyNow(GameObject* object) {
    ObjectId id = object->id();
    if (object->activeInHierarchy_) Deactivate(object);
    std::vector<ObjectId> comps;
    auto collect = [&](auto&& self, GameObject* o) -> void {
        for (const auto& c : o->components_) comps.push_back(c->id());
        o->EachChild([&](GameObject* ch) { self(self, ch); });
    };
    // Collected only now because the OnDisable calls above may have changed the subtree or removed
    // the object.
    if (auto* o = static_cast<GameObject*>(Object::Find(id))) collect(collect, o);
    for (ObjectId cid : comps) {
        auto* c = static_cast<Component*>(Object::Find(cid));
        if (!c) continue;
        routines_.StopAll(cid);
        // OnDestroy is owed only to components whose Awake ran. The flag is set first so that it
        // is called once.
        if (c->awake_ && !c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
    }
    auto* o = static_cast<GameObject*>(Object::Find(id));
    if (!o) return;
    std::unique_ptr<GameObject> doomed = o->Detach();
    doomed.reset();
}

void Scene::DestroyNow(Component* c) {
    ObjectId id = c->id();
    Disable(c);
    routines_.StopAll(id);
    // OnDisable may have removed the component, so the old pointer must not be used before this
    // lookup. The same holds after OnDestroy.
    c = static_cast<Component*>(Object::Find(id));
    if (!c) return;
    if (c->awake_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
    }
    c = static_cast<Component*>(Object::Find(id));
    if (!c) return;
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    // Taken out of the list before it is released, so the destructor runs with the owner's list
    // already consistent.
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
}

void Scene::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;  // most frames: nothing to sweep
    // OnDestroy may destroy more; those go in this same sweep.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Copied out by value, since DestroyNow can append to the queue and move its storage.
        auto [id, isObject] = destroyQueue_[i];
        Object* target = Object::Find(id);
        if (!target) continue;
        if (isObject) DestroyNow(static_cast<GameObject*>(target));
        else DestroyNow(static_cast<Component*>(target));
    }
    destroyQueue_.clear();
    auto gone = [](ObjectId id) { return Object::Find(id) == nullptr; };
    const size_t before = components_.size();
    components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
    // Register fills both lists together, so if components_ lost nothing there is nothing to
    // remove by type. unstarted_ is left alone, as RunPendingStarts drops dead ids itself.
    if (components_.size() != before)
        for (auto& [type, ids] : byType_) ids.erase(std::remove_if(ids.begin(), ids.end(), gone), ids.end());
}

// Component::isActiveAndEnabled, read in place: the phases ask it of every
// component every frame.
inline bool Scene::Live(const Component& c) {
    return c.enabled_ && c.owner_ && c.owner_->activeInHierarchy_ && !c.destroyed_;
}

template <class Fn>
void Scene::ForEachComponent(Fn fn) {
    // Components added during the walk wait for the next frame.
    const size_t count = components_.size();
    // Walking by index survives an append that moves the storage, and ids are erased only in
    // ProcessDestroyQueue.
    for (size_t i = 0; i < count; ++i) {
        auto* c = static_cast<Component*>(Object::Find(components_[i]));
        if (c && c->started_ && Live(*c)) fn(c);
    }
}

void Scene::RunPendingStarts() {
    // Only components that have not started are visited, in creation order;
    // those still inactive or disabled stay for a later frame. Components
    // added during the walk wait for the next one.
    const size_t count = unstarted_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const ObjectId id = unstarted_[i];
        auto* c = static_cast<Component*>(Object::Find(id));
        if (!c || c->started_) continue;
        if (Live(*c)) {
            c->started_ = true;
            c->Start();
        } else {
            // `kept` never passes `i`, so this overwrites only entries already visited.
            unstarted_[kept++] = id;
        }
    }
    // From [7, 8, 9] with only 8 not ready, 8 moves to the front and positions 1 and 2 are erased.
    // Ids appended during the walk lie beyond `count` and close up behind it.
    unstarted_.erase(unstarted_.begin() + static_cast<std::ptrdiff_t>(kept),
                     unstarted_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scene::CallFixedUpdate() {
    ForEachComponent([](Component* c) { c->FixedUpdate(); });
}

// Liveness is read just before each call, so a component disabled by an earlier one in the same
// phase is skipped.
void Scene::CallUpdate() {
    ForEachComponent([](Component* c) { c->Update(); });
}

void Scene::CallLateUpdate() {
    ForEachComponent([](Component* c) { c->LateUpdate(); });
}

}  // namespace mw
