#pragma once
// The live particles of reward bursts, as plain data on the object the
// emitter names as their parent: one array per burst, moved and aged in one
// loop in Update and drawn as a sprite batch. Each particle behaves as a
// RewardParticle on an object of its own under that parent would: it lives
// while the parent lives, stands still while the parent is inactive, moves
// with the parent, and goes at the end of the frame in which its age passes
// its lifetime. The emitter adds this component when it first needs it.
#include <cstdint>
#include <string>
#include <vector>

#include "feedback/RewardParticle.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteBatch.h"

namespace mw {

// What a burst takes from the emitter's particle template (its root's
// SpriteRenderer and RewardParticle), read once per template.
struct ParticleLook {
    std::string name;  // the template root's name: the items' path ends in it
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    std::string shader;
    FloatProperties materialFloats;
    float speedCutter = 10;
    bool tinted = true;  // the RewardParticle recolours the root's renderer
};

// One particle: the RewardParticle fields the emitter sets, and its state.
struct ParticleState {
    uint32_t id = 0;
    float startSpeed = 0;
    float lifetime = 0;       // seconds
    Vec2 direction;           // spawn point minus the emitter's centre
    float rotationSpeed = 0;  // degrees per second
    bool willSend = false;
    float sendDelay = 0;
    float timer = 0;          // age
    Vec3 updatedLastPos;      // world: where free flight ended
    Vec3 local;               // position relative to the batch's object
    float angle = 0;          // degrees about z, after the spawn's turn
    float scale = 1;          // sizeOverLifetime at the last update
    Color color = Color::White();
    bool dying = false;       // goes at the end of this frame
};

// A particle as the emitter spawns it.
struct ParticleSpawn {
    Vec3 position;  // world
    float rotation = 0;  // world degrees about z
    float lifetime = 0, startSpeed = 0, rotationSpeed = 0, sendDelay = 0;
    Vec2 direction;
};

class RewardParticleBatch : public SpriteBatch {
    MW_COMPONENT(RewardParticleBatch, SpriteBatch)
public:
    // The batch on `parent` (made there if it has none); with no parent, on
    // a top-level object of its own that goes once its particles have.
    static RewardParticleBatch* On(GameObject* parent, Scene& scene, const std::string& name);

    // A burst; returns the id of its first particle (the others follow).
    uint32_t AddBurst(const ParticleLook& look, const ColorGradient& colour, const FloatCurve& size, bool willSend,
                      GameObject* target, const std::vector<ParticleSpawn>& spawns);

    // The live particle of that id, or null once it has gone.
    const ParticleState* Find(uint32_t id) const;
    Vec3 WorldPosition(const ParticleState& p) const;
    Quat WorldRotation(const ParticleState& p) const;
    GameObject* TargetOf(uint32_t id) const;
    size_t liveCount() const;
    // Made for particles with no parent, on a top-level object of its own.
    bool ownObject() const { return ownObject_; }

    // Drops the particles that went this frame (the engine's frame end).
    void Sweep();

    void PrepareDraw() override;

protected:
    void Update() override;

private:
    struct Burst {
        ColorGradient colour;
        FloatCurve size;
        Ref<GameObject> target;
        float speedCutter = 10;
        bool tinted = true;
        Color color;
        Quat turn;                // the parent's world rotation at the spawn, undone
        uint64_t firstFrame = 0;  // the first frame whose Update moves it
        bool started = false;
        std::vector<ParticleState> particles;
    };
    const Burst* BurstOf(uint32_t id, size_t& index) const;

    std::vector<Burst> bursts_;  // runs[i] draws bursts_[i]
    uint32_t nextId_ = 1;
    bool ownObject_ = false;  // made for particles with no parent
    bool anyDying_ = false;   // Sweep has something to drop

    friend class RewardParticleRef;
};

// One spawned particle, by its batch and id: reads empty once it has gone
// (its batch too: with its object).
class RewardParticleRef {
public:
    RewardParticleRef(RewardParticleBatch* batch, uint32_t id) : batch_(batch), id_(id) {}

    const ParticleState* get() const {
        const RewardParticleBatch* b = batch_.get();
        return b ? b->Find(id_) : nullptr;
    }
    const ParticleState* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Where it is and how it is turned in the world (it must be live).
    Vec3 position() const { return batch_->WorldPosition(*get()); }
    Quat rotation() const { return batch_->WorldRotation(*get()); }
    // Its object would have had this parent (null: the top level).
    GameObject* parent() const;
    GameObject* target() const { return batch_ ? batch_->TargetOf(id_) : nullptr; }
    RewardParticleBatch* batch() const { return batch_.get(); }

private:
    Ref<RewardParticleBatch> batch_;
    uint32_t id_;
};

}  // namespace mw
