/*
 * Keeps the particles as plain arrays, moves them in Update and turns them into sprite runs for
 * drawing. AddBurst appends one entry to bursts_ and one to runs, and every later step relies on
 * the two lists staying index for index. Update works in world space but stores positions relative
 * to the batch's object, and marks the particles that are over. PrepareDraw turns that state into
 * sprite origins and axes, and Sweep, called at frame end by the system below, removes the marked
 * ones. Ids rise from burst to burst and removal keeps their order, so lookups can search by
 * halving.
 */
#include "feedback/RewardParticleBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/RectTransform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Scene.h"

namespace mw {

namespace {

void Describe(TypeBuilder<RewardParticleBatch>&) {}

// An object's placement as one affine map, read through its parent chain
// once for all the particles instead of once for each.
struct Space {
    Vec3 o, x, y, z;
    Vec3 Apply(Vec3 v) const { return o + x * v.x + y * v.y + z * v.z; }
    // Leaves out the origin, for directions; the placement's scale still applies.
    Vec3 Turn(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }

    // Takes the images of the origin and of the three unit points; each axis is the difference
    // from the origin's image. For an object at (5, 0, 0) with scale 2, o is (5, 0, 0) and x is
    // (7, 0, 0) - (5, 0, 0) = (2, 0, 0), so Apply({3, 0, 0}) gives (11, 0, 0).
    static Space From(Vec3 o, Vec3 x, Vec3 y, Vec3 z) { return {o, x - o, y - o, z - o}; }
    // Local → world, as Transform::TransformPoint.
    static Space World(const Transform& t) {
        return From(t.TransformPoint({0, 0, 0}), t.TransformPoint({1, 0, 0}), t.TransformPoint({0, 1, 0}),
                    t.TransformPoint({0, 0, 1}));
    }
    // World → local, as Transform::InverseTransformPoint.
    static Space Local(const Transform& t) {
        return From(t.InverseTransformPoint({0, 0, 0}), t.InverseTransformPoint({1, 0, 0}),
                    t.InverseTransformPoint({0, 1, 0}), t.InverseTransformPoint({0, 0, 1}));
    }
};

// A target on a canvas (the money display) is where it shows in the world.
Vec3 TargetPoint(const GameObject& goal) {
    if (const RectTransform* rt = goal.GetComponent<RectTransform>(); rt && rt->canvas()) return rt->WorldPosition();
    return goal.transform().position();
}

std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

constexpr float kRadians = 3.14159265358979f / 180.0f;

// Particles that went this frame are dropped once the frame is over, when
// their objects would have been destroyed.
class RewardParticleSweep : public EngineSystem {
    MW_SYSTEM(RewardParticleSweep)
public:
    void EndFrame() override {
        for (RewardParticleBatch* b : engine().scene().FindObjectsOfType<RewardParticleBatch>(true)) b->Sweep();
    }
};

}  // namespace

MW_DEFINE_SYSTEM(RewardParticleSweep, 100)

// Made by the emitter, never written in content: left out of the registry of types.
const ComponentType& RewardParticleBatch::StaticType() {
    static const ComponentType type = MakeComponentType<RewardParticleBatch>("RewardParticleBatch", &Describe);
    return type;
}

// Emitters that name the same parent share one batch. ownObject_ stays false there, which keeps
// Sweep from destroying the parent; without a parent, each call makes a new object.
RewardParticleBatch* RewardParticleBatch::On(GameObject* parent, Scene& scene, const std::string& name) {
    if (parent) {
        if (auto* b = parent->GetComponent<RewardParticleBatch>()) return b;
        return parent->AddComponent<RewardParticleBatch>();
    }
    auto* b = scene.CreateObject(name)->AddComponent<RewardParticleBatch>();
    b->ownObject_ = true;
    return b;
}

uint32_t RewardParticleBatch::AddBurst(const ParticleLook& look, const ColorGradient& colour, const FloatCurve& size,
                                       bool willSend, GameObject* target, const std::vector<ParticleSpawn>& spawns) {
    const uint32_t first = nextId_;
    // No burst may be stored without particles: BurstOf reads the front particle of each.
    if (spawns.empty()) return first;
    Scene& scene = gameObject().scene();
    const Clock& clock = scene.clock();
    Burst& b = bursts_.emplace_back();
    b.colour = colour;
    b.size = size;
    b.target = target;
    b.speedCutter = look.speedCutter;
    b.tinted = look.tinted;
    b.color = look.color;
    // Cancels the parent's rotation at the spawn, so that the spawn's angle reads as world
    // degrees, while later turns of the parent still show. Spawned at 90 under a parent at 30, a
    // particle shows at 90; once the parent reaches 50 it shows at 50 - 30 + 90 = 110.
    b.turn = transform().rotation().Inverse();
    // As a new component's: moved first by the next Update phase to begin.
    b.firstFrame = clock.phase == FramePhase::Input || clock.phase == FramePhase::Physics ? clock.frame : clock.frame + 1;
    const Space back = Space::Local(transform());
    b.particles.resize(spawns.size());
    for (size_t i = 0; i < spawns.size(); ++i) {
        const ParticleSpawn& s = spawns[i];
        ParticleState& p = b.particles[i];
        p.id = nextId_++;
        p.lifetime = s.lifetime;
        p.startSpeed = s.startSpeed;
        p.rotationSpeed = s.rotationSpeed;
        p.direction = s.direction;
        p.willSend = willSend;
        p.sendDelay = willSend ? s.sendDelay : 0;
        p.local = back.Apply(s.position);
        p.updatedLastPos = s.position;
        p.angle = s.rotation;
        p.color = look.color;
    }
    SpriteRun& run = runs.emplace_back();
    run.sprite = look.sprite;
    run.sortingOrder = look.sortingOrder;
    run.flipX = look.flipX;
    run.flipY = look.flipY;
    run.shader = look.shader;
    run.materialFloats = look.materialFloats;
    // A parented batch gives a path such as Root/Fx/coin; an unparented one gives just coin,
    // without its holder object.
    run.path = ownObject_ ? look.name : PathOf(gameObject()) + "/" + look.name;
    run.serial = scene.TakeSerial();
    return first;
}

void RewardParticleBatch::Update() {
    const float dt = Time::deltaTime();
    const uint64_t frame = gameObject().scene().clock().frame;
    const Space world = Space::World(transform());
    const Space back = Space::Local(transform());
    for (Burst& b : bursts_) {
        if (frame < b.firstFrame) continue;
        if (!b.started) {  // where each starts, as a RewardParticle's Start reads it
            b.started = true;
            // Read again from the local position, so a parent that moved since the spawn has
            // carried the start along.
            for (ParticleState& p : b.particles) p.updatedLastPos = world.Apply(p.local);
        }
        GameObject* goal = b.target.get();
        // Taken anew each frame, so a moving target is followed. The zero value is never used, as
        // homing needs a goal.
        const Vec3 aim = goal ? TargetPoint(*goal) : Vec3{};
        const float flight = b.speedCutter * dt;
        for (ParticleState& p : b.particles) {
            if (p.dying) continue;
            // A zero lifetime is over at once rather than a NaN age.
            const float k = p.lifetime > 0 ? p.timer / p.lifetime : 1;
            p.color = b.tinted ? b.colour.Evaluate(k) : b.color;
            p.scale = b.size.Evaluate(k);
            p.angle += p.rotationSpeed * dt;
            // Keeps the angle small without changing how it looks: 370 becomes 10 and -725 becomes
            // -5.
            if (p.angle > 360 || p.angle < -360) p.angle = std::fmod(p.angle, 360.0f);
            if (p.willSend && goal && p.timer >= p.sendDelay) {
                const float span = p.lifetime - p.sendDelay;
                // Runs from 0 at sendDelay to 1 at the end of life: with a lifetime of 1.5 and a
                // delay of 0.5, age 1 gives 0.5, halfway. The start of the blend stays put because
                // only free flight writes updatedLastPos. A delay at or beyond the lifetime jumps
                // straight to the target.
                const float u = span > 0 ? Clamp01((p.timer - p.sendDelay) / span) : 1;
                // Exactly on the target at the end, not a rounding step short of it.
                p.local = back.Apply(u >= 1 ? aim : Lerp(p.updatedLastPos, aim, u));
            } else {
                // Stepped in world space, so the parent's rotation and scale don't bend or stretch
                // the flight. With startSpeed 0.5, speedCutter 10 and dt 0.02 the factor is 0.1,
                // so a direction of (2, 0) moves 0.2.
                const Vec3 at = world.Apply(p.local) + Vec3{p.direction.x, p.direction.y, 0} * (p.startSpeed * flight);
                p.local = back.Apply(at);
                p.updatedLastPos = at;
            }
            // Tested after the move and before ageing, so a homing particle has been put on its
            // target before it goes. With lifetime 1 and dt 0.4 the ages are 0, 0.4, 0.8 and 1.2,
            // and the fourth update marks it.
            if (p.timer > p.lifetime) p.dying = anyDying_ = true;
            p.timer += dt;
        }
    }
}

void RewardParticleBatch::PrepareDraw() {
    const Space world = Space::World(transform());
    for (size_t r = 0; r < bursts_.size(); ++r) {
        const Burst& b = bursts_[r];
        // The particle's own turn after the spawn's, then the parent's placement.
        const Vec3 cx = world.Turn(b.turn.Rotate({1, 0, 0}));
        const Vec3 cy = world.Turn(b.turn.Rotate({0, 1, 0}));
        std::vector<BatchSprite>& out = runs[r].sprites;
        out.resize(b.particles.size());
        for (size_t i = 0; i < b.particles.size(); ++i) {
            const ParticleState& p = b.particles[i];
            BatchSprite& s = out[i];
            s.origin = world.Apply(p.local);
            const float c = std::cos(p.angle * kRadians) * p.scale, n = std::sin(p.angle * kRadians) * p.scale;
            // The two axes turned by the angle, with the size already in c and n: at 90 degrees
            // and scale 1, ax is cy and ay is -cx.
            const Vec3 ax = cx * c + cy * n;
            const Vec3 ay = cy * c - cx * n;
            s.axisX = {ax.x, ax.y};
            s.axisY = {ay.x, ay.y};
            s.color = p.color;
        }
    }
}

void RewardParticleBatch::Sweep() {
    // The second test also lets an own object go when it holds no bursts at all.
    if (!anyDying_ && !(ownObject_ && bursts_.empty())) return;
    anyDying_ = false;
    size_t kept = 0;
    for (size_t r = 0; r < bursts_.size(); ++r) {
        std::vector<ParticleState>& ps = bursts_[r].particles;
        ps.erase(std::remove_if(ps.begin(), ps.end(), [](const ParticleState& p) { return p.dying; }), ps.end());
        if (ps.empty()) continue;
        // Closes the gaps in both lists in step. If the middle one of three bursts is empty, burst
        // 2 moves to slot 1 and both lists shrink to two. The test avoids moving an entry onto
        // itself, which could empty its vectors.
        if (kept != r) {
            bursts_[kept] = std::move(bursts_[r]);
            runs[kept] = std::move(runs[r]);
        }
        ++kept;
    }
    bursts_.resize(kept);
    runs.resize(kept);
    if (ownObject_ && bursts_.empty()) gameObject().scene().Destroy(&gameObject());
}

// Finds the burst by its first remaining id, then the particle inside it, and sets index only on
// success. With bursts starting at 1, 5 and 9, id 6 is looked for in the second. If particle 5 has
// gone, that burst starts at 6, so id 5 is looked for in the first and gives null.
const RewardParticleBatch::Burst* RewardParticleBatch::BurstOf(uint32_t id, size_t& index) const {
    // Bursts and their particles are in id order: the last burst starting at or before it.
    auto it = std::upper_bound(bursts_.begin(), bursts_.end(), id,
                               [](uint32_t v, const Burst& b) { return v < b.particles.front().id; });
    if (it == bursts_.begin()) return nullptr;
    const Burst& b = *(it - 1);
    auto p = std::lower_bound(b.particles.begin(), b.particles.end(), id,
                              [](const ParticleState& s, uint32_t v) { return s.id < v; });
    if (p == b.particles.end() || p->id != id) return nullptr;
    index = static_cast<size_t>(p - b.particles.begin());
    return &b;
}

const ParticleState* RewardParticleBatch::Find(uint32_t id) const {
    size_t i = 0;
    const Burst* b = BurstOf(id, i);
    return b ? &b->particles[i] : nullptr;
}

GameObject* RewardParticleBatch::TargetOf(uint32_t id) const {
    size_t i = 0;
    const Burst* b = BurstOf(id, i);
    return b ? b->target.get() : nullptr;
}

Vec3 RewardParticleBatch::WorldPosition(const ParticleState& p) const { return transform().TransformPoint(p.local); }

Quat RewardParticleBatch::WorldRotation(const ParticleState& p) const {
    size_t i = 0;
    const Burst* b = BurstOf(p.id, i);
    const Quat turn = b ? b->turn : Quat{};
    // Applied from right to left, the same order as in PrepareDraw: own angle, spawn turn, parent.
    return transform().rotation() * turn * Quat::FromZDegrees(p.angle);
}

size_t RewardParticleBatch::liveCount() const {
    size_t n = 0;
    // Particles marked as dying still count until Sweep runs.
    for (const Burst& b : bursts_) n += b.particles.size();
    return n;
}

GameObject* RewardParticleRef::parent() const {
    const RewardParticleBatch* b = batch_.get();
    return b && !b->ownObject_ ? &b->gameObject() : nullptr;
}

}  // namespace mw
