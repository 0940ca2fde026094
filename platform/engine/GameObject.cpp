/*
 * Maintains a tree in which each parent owns its children and each child keeps its own index,
 * slot_, in that parent's list. A move pairs Detach, which may leave an empty slot, with Append,
 * which adds at the end. Readers go through Children(), which squeezes out the holes, and then
 * start at begin_. Changes of active state are handed to the scene; the code here only reads
 * activeInHierarchy_.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Scene.h"

namespace mw {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

// Left to themselves, members are destroyed in reverse order of declaration, which would end
// components_ before children_.
GameObject::~GameObject() {
    // Children first, then own components, so a component never outlives its object.
    children_.clear();
    components_.clear();
}

// Looks up through the ancestors, so one flag covers a whole subtree without being copied to the
// children.
bool GameObject::IsDestroyPending() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->destroyPending_) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // With no parent or an inactive one, only the flag is stored; SetParent takes it into account
    // on a later move.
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

    // Read before the move, while the old parent still determines the world values.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    bool wasActive = activeInHierarchy_;

    std::unique_ptr<GameObject> self = Detach();
    parent_ = target;
    target->Append(std::move(self));

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent is 0 keeps the world value, which avoids dividing by zero.
        Vec3 ps = target->isSceneRoot_ ? Vec3::One() : target->transform_.lossyScale();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }

    // The scene is told only when the state flips, so a move between two active parents neither
    // disables nor enables anything.
    bool nowActive = activeSelf_ && target->activeInHierarchy_;
    if (nowActive && !wasActive) scene_->Activate(this);
    else if (!nowActive && wasActive) scene_->Deactivate(this);
}

// Shifts the remaining children to the front in order and renumbers them. It is const because
// reads trigger it, yet it changes begin_ and every later slot, so take begin_ after calling
// Children(), not before.
void GameObject::CloseUp() const {
    size_t out = 0;
    for (size_t i = begin_; i < children_.size(); ++i) {
        if (!children_[i]) continue;
        children_[i]->slot_ = out;
        if (out != i) children_[out] = std::move(children_[i]);
        ++out;
    }
    children_.resize(out);
    begin_ = 0;
    holes_ = 0;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    GameObject& p = *parent_;
    auto& kids = p.children_;
    if (slot_ >= kids.size() || kids[slot_].get() != this) {
        // Not where it was put: cannot happen, but a search is better than a wrong slot.
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == this) slot_ = i;
    }
    // The slot is now empty and one of three cases tidies up. From [A, B, C], taking B leaves a
    // hole (holes_ 1); taking A then moves begin_ past both empty slots to 2 (holes_ 0); taking C
    // shrinks the list to size 2, equal to begin_, so it is cleared.
    std::unique_ptr<GameObject> self = std::move(kids[slot_]);
    if (slot_ + 1 == kids.size()) {
        kids.pop_back();
        while (kids.size() > p.begin_ && !kids.back()) {
            kids.pop_back();
            --p.holes_;
        }
    } else if (slot_ == p.begin_) {
        ++p.begin_;
        while (p.begin_ < kids.size() && !kids[p.begin_]) {
            ++p.begin_;
            --p.holes_;
        }
    } else {
        ++p.holes_;
    }
    if (p.begin_ == kids.size()) {
        kids.clear();
        p.begin_ = 0;
    }
    return self;
}

void GameObject::Append(std::unique_ptr<GameObject> child) {
    // Emptied front slots go once they are half the list: a list used as a
    // queue stays small, and each slot is moved at most once per halving.
    if (begin_ > 0 && begin_ * 2 >= children_.size()) {
        // Holes behind begin_ survive this, so holes_ stays as it is and the renumbering skips
        // null slots.
        children_.erase(children_.begin(), children_.begin() + static_cast<std::ptrdiff_t>(begin_));
        begin_ = 0;
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]) children_[i]->slot_ = i;
    }
    child->slot_ = children_.size();
    children_.push_back(std::move(child));
}

int GameObject::GetSiblingIndex() const {
    parent_->Children();  // closed up: a slot counts only children
    return static_cast<int>(slot_ - parent_->begin_);
}

// The index is the final place, counted with the object already taken out: in A, B, C, D, moving A
// to 2 gives B, C, A, D. A negative or too large index means last.
void GameObject::SetSiblingIndex(int index) {
    GameObject& p = *parent_;
    p.Children();  // closed up, so a slot is a place among the children
    auto& siblings = p.children_;
    const size_t first = p.begin_;
    std::unique_ptr<GameObject> self = std::move(siblings[slot_]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(slot_));
    const size_t count = siblings.size() - first;
    const size_t at = index < 0 || static_cast<size_t>(index) > count ? count : static_cast<size_t>(index);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(first + at), std::move(self));
    for (size_t i = first; i < siblings.size(); ++i) siblings[i]->slot_ = i;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skipped parts make "/A//B/" equal to "A/B", and an empty path returns this object.
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        const auto& kids = at->Children();
        for (size_t i = at->begin_; i < kids.size(); ++i)
            if (kids[i]->name == part) {
                // The first child of that name wins and there is no going back: if a second "A"
                // holds the "B", "A/B" is not found.
                next = kids[i].get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    // A type without a create function cannot be built by type, so the caller gets nullptr.
    if (!type.create) return nullptr;
    return AddComponent(type.create());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner, type and place in the list are set before the scene hears of the component. The
    // argument must not be null. The returned pointer stays owned by components_.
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
    // An inactive object hides its whole subtree, even when the search starts at it.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    const auto& kids = Children();
    for (size_t i = begin_; i < kids.size(); ++i)
        if (Component* c = kids[i]->GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

Component* GameObject::GetComponentInParent(const ComponentType& type) const {
    // Stops below the scene's hidden root; inactive parents are searched too.
    for (const GameObject* o = this; o && !o->isSceneRoot_; o = o->parent_)
        if (Component* c = o->GetComponent(type)) return c;
    return nullptr;
}

}  // namespace mw
