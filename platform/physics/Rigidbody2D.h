#pragma once
// A 2D physics body. Bodies are kinematic or static: nothing pushes them;
// a kinematic body goes where it is told. `MovePosition` is a request that
// the next physics step carries out (after FixedUpdate, before contacts are
// found), so a move asked for in FixedUpdate lands in that same step and one
// asked for in Update lands in the next frame's first step.
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"

namespace mw {

// Numbered as the common engines number them, so content may use either.
enum class RigidbodyType2D { Kinematic = 1, Static = 2 };
MW_ENUM_NAMES(RigidbodyType2D, {"Kinematic", 1}, {"Static", 2})

class Rigidbody2D : public Component {
    MW_COMPONENT(Rigidbody2D, Component)
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;

    // World x and y of the object.
    Vec2 position() const;
    // Moves at once, keeping z (a teleport, no contacts in between).
    void SetPosition(Vec2 world);
    // Asks to be at `world` after the next physics step; a later request
    // replaces an earlier one. Static bodies do not move.
    void MovePosition(Vec2 world);
    bool hasPendingMove() const { return pending_; }

    // Called by the physics step.
    void ApplyPendingMove();

protected:
    void OnDisable() override { pending_ = false; }

private:
    bool pending_ = false;
    Vec2 target_;
};

}  // namespace mw
