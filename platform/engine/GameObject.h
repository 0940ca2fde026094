#pragma once
// A scene object: name, tag, active flag, placement, ordered children and
// components. A parent owns its children; the scene owns the top-level ones.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace mw {

class Scene;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag;

    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs created/enabled of the components that now count as
    // active; deactivating disables them and ends their routines.
    void SetActive(bool active);
    // True once Destroy was asked for this object or one of its parents.
    bool IsDestroyPending() const;

    // nullptr for a top-level object.
    GameObject* parent() const { return parent_ && !parent_->isSceneRoot_ ? parent_ : nullptr; }
    // Moves the object under another parent (nullptr: top level). With
    // `worldPositionStays` the world placement is kept, else the local one.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t childCount() const {
        const auto& kids = Children();  // closes up first: begin_ after it
        return kids.size() - begin_;
    }
    GameObject* child(size_t i) const {
        const auto& kids = Children();
        return kids[begin_ + i].get();
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // A descendant by path "A/B/C" of child names.
    GameObject* Find(std::string_view path) const;

    Component* AddComponent(const ComponentType& type);
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Component* GetComponent(const ComponentType& type) const;
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->KnownType().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // Self first, then children depth first; only on active objects unless asked.
    Component* GetComponentInChildren(const ComponentType& type, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(T::StaticType(), includeInactive, [&](Component* c) { out.push_back(static_cast<T*>(c)); });
        return out;
    }
    // Self first, then the nearest parent that has one.
    Component* GetComponentInParent(const ComponentType& type) const;
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(GetComponentInParent(T::StaticType()));
    }

private:
    friend class Scene;
    friend class Component;
    GameObject(Scene* scene, std::string name);

    template <class Fn>
    void CollectInChildren(const ComponentType& type, bool includeInactive, Fn fn) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (c->KnownType().IsA(type)) fn(c.get());
        const auto& kids = Children();
        for (size_t i = begin_; i < kids.size(); ++i) kids[i]->CollectInChildren(type, includeInactive, fn);
    }

    // Children are removed in O(1): the slot is emptied and the list closes
    // up at the next read, so removing or moving many children of one parent
    // costs one pass, not one shift each. Slots before `begin_` are empty;
    // `holes_` counts the empty ones after it.
    const std::vector<std::unique_ptr<GameObject>>& Children() const {
        if (holes_ > 0) CloseUp();
        return children_;
    }
    void CloseUp() const;
    template <class Fn>
    void EachChild(Fn fn) const {
        const auto& kids = Children();
        for (size_t i = begin_; i < kids.size(); ++i) fn(kids[i].get());
    }
    // Takes this object out of its parent's list.
    std::unique_ptr<GameObject> Detach();
    // Adds `child` as the last child (its parent_ is set by the caller).
    void Append(std::unique_ptr<GameObject> child);

    Scene* scene_;
    GameObject* parent_ = nullptr;  // the scene's hidden root for top-level objects
    Transform transform_{this};
    mutable std::vector<std::unique_ptr<GameObject>> children_;
    mutable size_t begin_ = 0;
    mutable size_t holes_ = 0;
    size_t slot_ = 0;  // index in the parent's children_
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool isSceneRoot_ = false;
};

template <class C>
C* ComponentOn(GameObject* object) {
    return object ? object->GetComponent<C>() : nullptr;
}

}  // namespace mw
