#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Scene.h"

namespace mw {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() {
    // Children first, then own components, so a component never outlives its object.
    children_.clear();
    components_.clear();
}

bool GameObject::IsDestroyPending() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->destroyPending_) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ && parent_->activeInHierarchy_;
    if (!parentActive) return;  // the hierarchy state does not change
    if (active) scene_->Activate(this);
    else scene_->Deactivate(this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? newParent : scene_->root_.get();
    if (target == parent_) return;
    for (GameObject* p = target; p; p = p->parent_)
        if (p == this) return;  // would make a cycle

    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    bool wasActive = activeInHierarchy_;

    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = target;
    target->children_.push_back(std::move(self));

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        Vec3 ps = target->isSceneRoot_ ? Vec3::One() : target->transform_.lossyScale();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }

    bool nowActive = activeSelf_ && target->activeInHierarchy_;
    if (nowActive && !wasActive) scene_->Activate(this);
    else if (!nowActive && wasActive) scene_->Deactivate(this);
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent_->children_;
    int current = GetSiblingIndex();
    std::unique_ptr<GameObject> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, std::move(self));
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    return AddComponent(type.create());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    c->type_ = &c->GetType();
    components_.push_back(std::move(component));
    scene_->Register(c);
    if (activeInHierarchy_) scene_->Enable(c);
    return c;
}

Component* GameObject::GetComponent(const ComponentType& type) const {
    for (const auto& c : components_)
        if (c->KnownType().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const ComponentType& type, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (const auto& ch : children_)
        if (Component* c = ch->GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

Component* GameObject::GetComponentInParent(const ComponentType& type) const {
    for (const GameObject* o = this; o && !o->isSceneRoot_; o = o->parent_)
        if (Component* c = o->GetComponent(type)) return c;
    return nullptr;
}

}  // namespace mw
