/*
 * Finds trigger contacts by testing collider pairs each physics step, compares them with the last
 * step's list and reports the differences as enter and exit events. It also answers point queries
 * for game code and the pointer raycast. Contacts are held as id keys, not pointers, because event
 * handlers may destroy colliders; each key is looked up again before use. Handlers can also
 * re-enter EndContactsOf, so contacts_ and unannounced_ may change during any send.
 */
#include "platform/physics/Physics2DSystem.h"

#include <algorithm>  // std::find, std::erase_if

#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"  // pointer hits follow the drawing order

namespace mw {

MW_DEFINE_SYSTEM(Physics2DSystem, 0)

namespace {

float SortingOrder(const Collider2D& c) {
    const SpriteRenderer* r = c.GetComponent<SpriteRenderer>();
    if (!r) r = c.GetComponentInChildren<SpriteRenderer>();
    return r ? static_cast<float>(r->sortingOrder) : 0.0f;
}

ObjectId IdOf(uint64_t key) {
    return ObjectId{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)};
}

// Only ids of colliders are ever turned into keys.
Collider2D* ColliderOf(uint64_t key) { return static_cast<Collider2D*>(Object::Find(IdOf(key))); }

}  // namespace

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
    Engine* e = Engine::Current();
    auto* physics = e ? e->Get<Physics2DSystem>() : nullptr;
    return physics ? physics->OverlapPoint(world) : nullptr;
}


// The raycaster is registered by address for the whole life of the system, so the system must not
// be copied.
Physics2DSystem::Physics2DSystem() { AddPointerRaycaster(&raycaster_); }
Physics2DSystem::~Physics2DSystem() { RemovePointerRaycaster(&raycaster_); }

// Index in the high half, generation in the low half; IdOf reverses it. Index 5, generation 2
// gives 0x0000000500000002. The generation tells apart objects that use the same index.
uint64_t Physics2DSystem::Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

void Physics2DSystem::Send(uint64_t to, uint64_t other, bool enter) {
    Collider2D* receiver = ColliderOf(to);
    if (!receiver || !receiver->gameObject().activeInHierarchy()) return;
    // Handlers may add or remove components: walk a copy of the ids.
    std::vector<ObjectId> ids;
    for (const auto& c : receiver->gameObject().components()) ids.push_back(c->id());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::Find(id));
        // Looked up for each component because the previous handler may have destroyed the other
        // collider, which ends the sending; a component that has gone is just skipped.
        Collider2D* o = ColliderOf(other);
        if (!o) return;
        if (!c) continue;
        if (enter) c->OnTriggerEnter2D(*o);
        else c->OnTriggerExit2D(*o);
    }
}

void Physics2DSystem::PhysicsStep(float) {
    Scene& scene = engine().scene();
    for (Rigidbody2D* body : scene.FindObjectsOfType<Rigidbody2D>())
        if (body->isActiveAndEnabled()) body->ApplyPendingMove();

    struct Placed {
        Collider2D* collider;
        Shape2D shape;
    };
    // Shapes are computed once per collider, after the moves, and reused for every pair. The raw
    // pointers are used before any event is sent.
    std::vector<Placed> placed;
    for (Collider2D* c : scene.FindObjectsOfType<Collider2D>()) {
        Placed p{c, {}};
        if (c->isActiveAndEnabled() && c->WorldShape(p.shape)) placed.push_back(p);
    }
    std::vector<Pair> now;
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (&a.collider->gameObject() == &b.collider->gameObject()) continue;
            if (a.shape.Overlaps(b.shape)) now.push_back({Key(a.collider->id()), Key(b.collider->id())});
        }

    // Comparing a and b in order is enough, since the scan goes in creation order and stores a
    // pair the same way round in each step.
    auto has = [](const std::vector<Pair>& list, const Pair& p) {
        return std::find(list.begin(), list.end(), p) != list.end();
    };
    std::vector<Pair> began, ended;
    for (const Pair& p : now)
        if (!has(contacts_, p)) began.push_back(p);
    for (const Pair& p : contacts_)
        if (!has(now, p)) ended.push_back(p);
    // Updated before any event, so IsTouching called from a handler already answers for this step
    // and EndContactsOf can find the new contacts.
    contacts_ = std::move(now);
    unannounced_ = began;

    for (const Pair& p : ended) {
        Send(p.a, p.b, false);
        Send(p.b, p.a, false);
    }
    for (const Pair& p : began) {
        auto it = std::find(unannounced_.begin(), unannounced_.end(), p);
        if (it == unannounced_.end()) continue;  // ended by a handler before it was told
        // From here the contact counts as announced, so if a handler ends it EndContactsOf sends
        // exits instead of dropping it silently.
        unannounced_.erase(it);
        Send(p.a, p.b, true);
        // The first enter handler may have ended the contact, in which case the second enter must
        // not follow.
        if (!has(contacts_, p)) continue;
        Send(p.b, p.a, true);
    }
    unannounced_.clear();
}

// Removes all of the collider's contacts before sending anything, so a handler that disables
// another collider re-enters with a consistent list. Contacts still in unannounced_ vanish without
// an exit.
void Physics2DSystem::EndContactsOf(Collider2D& collider) {
    const uint64_t self = Key(collider.id());
    std::vector<uint64_t> others;
    std::erase_if(contacts_, [&](const Pair& p) {
        if (p.a != self && p.b != self) return false;
        auto it = std::find(unannounced_.begin(), unannounced_.end(), p);
        if (it != unannounced_.end()) unannounced_.erase(it);
        else others.push_back(p.a == self ? p.b : p.a);
        return true;
    });
    for (uint64_t other : others) {
        Collider2D* o = ColliderOf(other);
        if (o && !o->gameObject().IsDestroyPending()) Send(other, self, false);
        // Looked up again, as the handler just called may have destroyed this collider.
        Collider2D* me = ColliderOf(self);
        if (me && !me->gameObject().IsDestroyPending()) Send(self, other, false);
    }
}

bool Physics2DSystem::IsTouching(const Collider2D& a, const Collider2D& b) const {
    // Callers need not know which collider was created first, so both orders are tried.
    uint64_t ka = Key(a.id()), kb = Key(b.id());
    for (const Pair& p : contacts_)
        if ((p.a == ka && p.b == kb) || (p.a == kb && p.b == ka)) return true;
    return false;
}

Collider2D* Physics2DSystem::OverlapPoint(Vec2 world) const {
    Collider2D* best = nullptr;
    float bestStack = 0, bestZ = 0;  // see the header for the order
    // Creation order: on a full tie the later one wins, as it draws later.
    for (Collider2D* c : engine().scene().FindObjectsOfType<Collider2D>()) {
        if (!c->OverlapPoint(world)) continue;
        float stack = SortingOrder(*c);
        float z = c->transform().position().z;
        // Sorting order outranks depth: order 1 at z 0 beats order 0 at z -5. With equal orders
        // the smaller z wins.
        if (!best || stack > bestStack || (stack == bestStack && z <= bestZ)) {
            best = c;
            bestStack = stack;
            bestZ = z;
        }
    }
    return best;
}

bool Physics2DSystem::Raycaster::Raycast(Vec2 screen, PointerHit& hit) {
    // Every engine has its own physics; only the running one answers.
    if (Engine::Current() != &owner_->engine()) return false;
    Camera* camera = Camera::main();
    if (!camera) return false;
    Collider2D* c = owner_->OverlapPoint(camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy());
    if (!c) return false;
    hit.object = &c->gameObject();
    hit.layer = 0;
    // A smaller z is nearer but a higher order must win, so the sign flips: z -3 gives order 3.
    hit.order = -c->transform().position().z;
    return true;
}

}  // namespace mw
