#pragma once
// The 2D physics step and the scene's collider raycaster for the pointer.
//
// Each physics step (after every FixedUpdate):
//   1. move-to requests of active bodies are carried out;
//   2. overlaps are found between active, enabled colliders with an area, on
//      different objects, at least one of them a trigger (no body is needed
//      on either side, and solid colliders never push each other);
//   3. contacts that began or ended are collected, the contact list is
//      updated, and only then are the events sent: every exit, then every
//      enter, each to both objects (OnTriggerExit2D / OnTriggerEnter2D with
//      the other collider), on every component of an active object, enabled
//      or not. A contact that a handler ends before its enter was sent gets
//      neither enter nor exit.
// A contact also ends when one of its colliders is disabled, deactivated or
// destroyed: at that moment (from the collider's OnDisable, while both still
// exist), to each side whose object is not being destroyed.
//
// Pointer hits: the top-most active, enabled collider (triggers included)
// under the point, on layer 0 of the pointer raycast. Top-most follows the
// drawing order: the highest sorting order of the sprite renderer on the
// collider's object (else on its first active descendant; 0 without any),
// then the nearest to the camera (smallest world z), then the latest created.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerRaycast.h"

namespace mw {

class Collider2D;

class Physics2DSystem : public EngineSystem {
    MW_SYSTEM(Physics2DSystem)
public:
    Physics2DSystem();
    ~Physics2DSystem() override;
    Physics2DSystem(const Physics2DSystem&) = delete;
    Physics2DSystem& operator=(const Physics2DSystem&) = delete;

    void PhysicsStep(float dt) override;

    Collider2D* OverlapPoint(Vec2 world) const;
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    size_t contactCount() const { return contacts_.size(); }

    // Called by a collider that stops taking part.
    void EndContactsOf(Collider2D& collider);

private:
    struct Pair {
        uint64_t a, b;  // object keys; a was created first
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    class Raycaster : public PointerRaycaster {
    public:
        explicit Raycaster(Physics2DSystem* owner) : owner_(owner) {}
        bool Raycast(Vec2 screen, PointerHit& hit) override;

    private:
        Physics2DSystem* owner_;
    };

    static uint64_t Key(ObjectId id);
    static void Send(uint64_t to, uint64_t other, bool enter);

    // In the order found: colliders in creation order, so events go out in
    // an order that does not depend on where objects sit in the id table.
    std::vector<Pair> contacts_;
    std::vector<Pair> unannounced_;  // begun in this step, enter not yet sent
    Raycaster raycaster_{this};
};

}  // namespace mw
