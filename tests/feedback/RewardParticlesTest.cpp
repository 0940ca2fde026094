// Reward bursts: an emitter and its particle template from the real content
// loader, run by the headless frame loop at an eighth of a second a frame
// with the engine's seeded random source. The camera shows 10 units of
// height: world (x, y) lands on screen (540 + 192 x, 960 + 192 y).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "feedback/GizmoLines.h"
#include "feedback/RewardParticle.h"
#include "feedback/RewardParticles2D.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace mw::test {
namespace {

// Fades from opaque red to transparent blue and shrinks to nothing.
const char* kRecords = R"({"records": [{"type": "Sprite", "id": "coin", "size": [1, 1]}]})";
// The flights expected below count on the speedCutter of 2 as a factor: a start speed of 1 along a
// direction of length 1 covers 2 units a second, or 0.25 a frame.
const char* kCoin = R"({"template": "fx/coin", "root": {"name": "Coin",
  "components": [{"type": "SpriteRenderer", "sprite": "coin"},
                 {"type": "RewardParticle", "spriteRenderer": ".", "speedCutter": 2}]}})";

// `emitter` is the rest of the emitter's fields.
std::string Stage(const std::string& emitter) {
    // The emitter's text is pasted in after a trailing comma, so it must hold at least one field
    // and must not end in a comma itself. The colour and size keys make a particle's age readable
    // from its look: red, alpha and scale go from 1 to 0 while blue goes from 0 to 1.
    return R"({"template": "stage", "root": {"name": "Stage", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Fx"},
  {"name": "Target", "position": [4, 4, 0]},
  {"name": "Emitter", "position": [1, 2, 0],
   "components": [{"type": "RewardParticles2D", "particleTemplate": "fx/coin", "parent": "Fx", "target": "Target",
     "colorOverLifetime": [{"time": 0, "color": [1, 0, 0, 1]}, {"time": 1, "color": [0, 0, 1, 0]}],
     "sizeOverLifetime": [[0, 1], [1, 0]], )" +
           emitter + R"(}]}]}})";
}

class ParticleStage {
public:
    // An eighth is exact in binary, so ages such as 0.25 and 0.5 add up without rounding and the
    // tests can tell on the lifetime from past it. Frame and physics step are equally long, which
    // gives one physics step a frame. If the content fails to load, emitter stays null, and the
    // tests assert on it before they go on.
    explicit ParticleStage(const std::string& emitterFields)
        : engine(EngineConfig{.frameTime = 0.125f, .fixedDeltaTime = 0.125f, .maxFrameTime = 1, .seed = 7}) {
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/coin.json", kCoin);
        files.Add("content/stage.json", Stage(emitterFields));
        auto loaded = Content::Load(files, "content");
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        if (!loaded.ok()) return;
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("stage"));
        emitter = root->Find("Emitter")->GetComponent<RewardParticles2D>();
        // One frame runs before the test begins, so the stage is already live when Emit is called.
        engine.Step();
    }

    // Hands out a reference into the emitter's own list, so it must not be used once the emitter
    // is gone; at() throws for an index the burst did not fill.
    const RewardParticleRef& Particle(size_t i) const { return emitter->particles.at(i); }
    const ParticleState* Behaviour(size_t i) const { return Particle(i).get(); }

    Engine engine;
    std::unique_ptr<Content> content;
    // This and the emitter pointer are borrowed from the scene, which can destroy the objects
    // behind them.
    GameObject* root = nullptr;
    RewardParticles2D* emitter = nullptr;
};

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Replays the emitter's random draws with a second generator and compares every particle with the
// replay. The order of draws is therefore part of the contract: the quantity first, then rotation,
// lifetime, speed, spin and delay for each particle in turn. An added or swapped draw in Emit
// shifts the values after it.
TEST(RewardParticlesTest, BurstDrawsEachParticleInOrderAndSpreadsItRoundTheEllipse) {
    // The ellipse: 2 by 1, turned a quarter turn, round the emitter at (1, 2).
    ParticleStage s(R"("quantity": [3, 5], "startRotation": [0, 360], "lifetime": [1, 1.5],
        "startSpeed": [0.5, 1], "rotationSpeed": [-90, 90], "willSend": true, "sendDelay": [0.3, 0.6],
        "elipseSize": [2, 1], "rotationZ": 90)");
    ASSERT_NE(s.emitter, nullptr);
    // Seeded right before Emit, so that the burst's draws start at the head of the sequence.
    s.engine.random().Seed(99);
    s.emitter->Emit();

    Rng expected(99);
    // The cast cuts the fraction off, so a draw of 4.7 gives 4 particles.
    const int n = static_cast<int>(expected.Range(3.0f, 5.0f));
    ASSERT_EQ(s.emitter->particles.size(), static_cast<size_t>(n));
    // The outline holds one point more than there are particles: it closes on its first point, as
    // the next check confirms.
    ASSERT_EQ(s.emitter->positions().size(), static_cast<size_t>(n + 1));
    ExpectNear(s.emitter->positions().back(), s.emitter->positions().front());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const float rotation = expected.Range(0.0f, 360.0f);
        const float lifetime = expected.Range(1.0f, 1.5f);
        const float speed = expected.Range(0.5f, 1.0f);
        const float spin = expected.Range(-90.0f, 90.0f);
        const float delay = expected.Range(0.3f, 0.6f);

        const float a = 2 * 3.14159265f * i / n;
        // With n = 4 and i = 1 the angle is 90 degrees and the offset (-1, 0), which puts the
        // particle at (0, 2); i = 0 gives (0, 2) and a particle at (1, 4).
        const Vec2 offset{-1 * std::sin(a), 2 * std::cos(a)};  // (2 cos a, sin a) turned by 90 degrees
        const RewardParticleRef& p = s.Particle(i);
        ASSERT_TRUE(p);
        EXPECT_EQ(p.parent(), s.root->Find("Fx"));
        ExpectNear(p.position(), {1 + offset.x, 2 + offset.y, 0});
        const Quat want = Quat::FromZDegrees(rotation);
        const Quat got = p.rotation();
        // A quaternion and its negative describe the same turn, so the dot product may be 1 or -1
        // and its absolute value is compared.
        EXPECT_NEAR(std::fabs(got.z * want.z + got.w * want.w), 1, 1e-5f);  // the same turn

        const ParticleState* b = s.Behaviour(i);
        EXPECT_FLOAT_EQ(b->lifetime, lifetime);
        EXPECT_FLOAT_EQ(b->startSpeed, speed);
        EXPECT_FLOAT_EQ(b->rotationSpeed, spin);
        EXPECT_TRUE(b->willSend);
        EXPECT_FLOAT_EQ(b->sendDelay, delay);
        EXPECT_EQ(p.target(), s.root->Find("Target"));
        // The direction is the offset from the emitter at its full length, not normalised: it is 2
        // long at the ends of the ellipse's long axis and 1 at the ends of the short one.
        EXPECT_NEAR(b->direction.x, offset.x, 1e-5f);
        EXPECT_NEAR(b->direction.y, offset.y, 1e-5f);
    }
}

TEST(RewardParticlesTest, QuantityIsTheWholePartOfItsDraw) {
    struct Case {
        const char* quantity;
        size_t particles;
    };
    // 3.99 must give 3, which rounding would not, and 0 must be accepted as a burst without
    // particles.
    const Case cases[] = {{"[0, 0]", 0}, {"[3.99, 3.99]", 3}, {"[4, 4]", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        ParticleStage s(std::string(R"("lifetime": [1, 1], "quantity": )") + c.quantity);
        ASSERT_NE(s.emitter, nullptr);
        s.emitter->Emit();
        EXPECT_EQ(s.emitter->particles.size(), c.particles);
        EXPECT_EQ(s.emitter->positions().size(), c.particles + 1);
        // With no particles a step of 2 pi / n has nothing to divide by, yet one outline point
        // remains and it must still be a number.
        for (const Vec3& p : s.emitter->positions()) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    }
}

TEST(RewardParticlesTest, UnsentParticleFliesStraightOnAgeingUntilItsLifeIsOver) {
    // One particle at (2, 2), flying along +x at 1 x 2 units a second.
    ParticleStage s(R"("quantity": [1, 1], "lifetime": [0.5, 0.5], "startSpeed": [1, 1],
        "rotationSpeed": [80, 80], "elipseSize": [1, 1], "rotationZ": 0)");
    ASSERT_NE(s.emitter, nullptr);
    s.emitter->Emit();
    const RewardParticleRef& p = s.Particle(0);

    // Each frame shows the age it had when the frame began, then ages by 1/8 s.
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        s.engine.Step();
        // Checked before the particle is read below, since the step may have ended it.
        ASSERT_TRUE(s.emitter->particles[0]) << "gone too early";
        // The share of life shown in this frame. In frame 3 it is 2 x 0.125 / 0.5 = 0.5, so the
        // coin is half size, half transparent and midway between red and blue; in frame 5 it is 1
        // and the coin has shrunk to nothing while still alive.
        const float k = (frame - 1) * 0.125f / 0.5f;
        // The position is a step ahead of the look: the first frame already moves the particle to
        // x = 2.25 while it still shows age 0.
        ExpectNear(p.position(), {2 + 0.25f * frame, 2, 0});
        EXPECT_NEAR(p->scale, 1 - k, 1e-5f);
        EXPECT_NEAR(p->color.r, 1 - k, 1e-5f);
        EXPECT_NEAR(p->color.b, k, 1e-5f);
        EXPECT_NEAR(p->color.a, 1 - k, 1e-5f);
        // 80 degrees a second over an eighth of a second is 10 degrees a frame.
        EXPECT_NEAR(p.rotation().ZDegrees(), 10.0f * frame, 1e-3f);
    }
    // Age 0.5 is not past the lifetime; 0.625 is, and the particle goes at the frame's end.
    s.engine.Step();
    EXPECT_FALSE(s.emitter->particles[0]);
    // The emitter's list keeps its entry for an ended particle; the entry just turns false. Code
    // that walks the list has to test each one.
    EXPECT_EQ(s.emitter->particles.size(), 1u);
    EXPECT_EQ(s.root->Find("Fx")->childCount(), 0u);
}

// Follows one particle through both phases. It flies freely until its age reaches the send delay,
// then moves from that spot to the target over the rest of its life, looking up the target's
// position anew in each frame.
TEST(RewardParticlesTest, SentParticleHomesInOnTheMovingTargetAndEndsOnIt) {
    ParticleStage s(R"("quantity": [1, 1], "lifetime": [0.5, 0.5], "startSpeed": [1, 1], "willSend": true,
        "sendDelay": [0.25, 0.25], "elipseSize": [1, 1], "rotationZ": 0)");
    ASSERT_NE(s.emitter, nullptr);
    GameObject* target = s.root->Find("Target");
    s.emitter->Emit();
    const RewardParticleRef& p = s.Particle(0);

    s.engine.RunFrames(2);  // free flight at ages 0 and 0.125
    ExpectNear(p.position(), {2.5f, 2, 0});
    s.engine.Step();  // age 0.25: homing starts where the flight ended
    ExpectNear(p.position(), {2.5f, 2, 0});
    // The point where free flight ended is stored as the start of the homing path.
    EXPECT_FLOAT_EQ(s.Behaviour(0)->updatedLastPos.x, 2.5f);

    target->transform().localPosition = {4.5f, 6, 0};
    s.engine.Step();  // age 0.375: halfway, towards where the target is now
    // The path runs from age 0.25 to 0.5, so 0.375 is (0.375 - 0.25) / 0.25 = 0.5 of the way: the
    // middle between (2.5, 2) and (4.5, 6).
    ExpectNear(p.position(), {3.5f, 4, 0});

    target->transform().localPosition = {-1.3f, 0.7f, 0};
    s.engine.Step();  // age 0.5: arrived
    // Compared exactly, without a tolerance. Coordinates such as -1.3 and 0.7 have no exact binary
    // form, so a blend that rounds at its end could miss the target by a hair.
    EXPECT_TRUE(p.position() == target->transform().position());
    s.engine.Step();
    EXPECT_FALSE(s.emitter->particles[0]);
}

// With no delay there is no free flight to leave a starting point behind, so the homing path has
// to begin at the spawn point by itself.
TEST(RewardParticlesTest, ParticleSentAtOnceStartsFromItsSpawnPoint) {
    ParticleStage s(R"("quantity": [1, 1], "lifetime": [1, 1], "startSpeed": [1, 1], "willSend": true,
        "sendDelay": [0, 0], "elipseSize": [1, 1], "rotationZ": 0)");
    ASSERT_NE(s.emitter, nullptr);
    s.emitter->Emit();
    s.engine.Step();  // age 0: no way covered yet
    ExpectNear(s.Particle(0).position(), {2, 2, 0});
    s.engine.Step();  // age 0.125: an eighth of the way to the target at (4, 4)
    ExpectNear(s.Particle(0).position(), {2.25f, 2.25f, 0});
}

// Gives null when nothing was drawn in the world. The pointer leads into the engine's own draw
// list, so read it before stepping the engine again.
const DrawLayer* WorldLayer(const Engine& engine) {
    for (const DrawLayer& l : engine.Get<RenderSystem>()->drawList().layers)
        if (l.world) return &l;
    return nullptr;
}

// A sprite renderer of the content's coin on a new object under `parent`.
GameObject* Sprite(ParticleStage& s, const char* name, int order, float z = 0) {
    GameObject* o = s.engine.scene().CreateObject(name, s.root);
    // Placed at y = -3, away from the coins at y = 2; the place in the draw list does not depend
    // on it, but z does count.
    o->transform().localPosition = {0, -3, z};
    auto* r = o->AddComponent<SpriteRenderer>();
    // The type needs its namespace here because this function's name hides it.
    r->sprite = s.content->Get<mw::Sprite>("coin");
    r->sortingOrder = order;
    return o;
}

TEST(RewardParticlesTest, ParticlesDrawAmongTheSpritesBySortingOrderDepthAndCreation) {
    // Two particles at (2, 2) and (0, 2), each a unit coin of sorting order 0.
    ParticleStage s(R"("quantity": [2, 2], "lifetime": [1, 1], "startSpeed": [0, 0], "startRotation": [90, 90],
        "elipseSize": [1, 1], "rotationZ": 0)");
    ASSERT_NE(s.emitter, nullptr);
    // A constant curve keeps the coin at half size whatever its age, for the 96 pixels measured at
    // the end.
    s.emitter->sizeOverLifetime.keys = {{0, 0.5f}, {1, 0.5f}};
    Sprite(s, "Above", 1);
    // Before, the burst and After share sorting order and depth, so the order of these calls is
    // what the test measures; moving Emit would change the expected list.
    Sprite(s, "Before", 0);
    Sprite(s, "Below", -1);
    s.emitter->Emit();
    Sprite(s, "After", 0);
    Sprite(s, "Farther", 0, 1);  // greater z draws first, whenever made

    s.engine.Step();
    const DrawLayer* world = WorldLayer(s.engine);
    ASSERT_NE(world, nullptr);
    std::vector<std::string> paths;
    for (const DrawItem& item : world->items) paths.push_back(item.path);
    // Sorting order decides first, which puts Below at the start and Above at the end. Within
    // order 0 the greater z of Farther goes first, and the rest follow in order of creation, with
    // both coins between Before and After.
    EXPECT_EQ(paths, (std::vector<std::string>{"Stage/Below", "Stage/Farther", "Stage/Before", "Stage/Fx/Coin",
                                               "Stage/Fx/Coin", "Stage/After", "Stage/Above"}));
    // As a sprite renderer draws it: centred on the particle, half size, a quarter turn.
    const DrawItem& coin = world->items[3];
    EXPECT_EQ(coin.kind, DrawKind::Sprite);
    EXPECT_EQ(coin.sprite, s.content->Get<mw::Sprite>("coin"));
    EXPECT_EQ(coin.sortingOrder, 0);
    EXPECT_NEAR(coin.color.r, 1, 1e-5f);
    // The sprite's centre and the point one unit along its own x axis. After the quarter turn that
    // axis points up the screen, so the second point lies 1 x 0.5 x 192 = 96 pixels above the
    // first.
    const Vec2 centre = coin.transform.Apply({0, 0}), right = coin.transform.Apply({1, 0});
    EXPECT_NEAR(centre.x, 540 + 192 * 2, 1e-2f);
    EXPECT_NEAR(centre.y, 960 + 192 * 2, 1e-2f);
    EXPECT_NEAR(right.x - centre.x, 0, 1e-2f);
    EXPECT_NEAR(right.y - centre.y, 96, 1e-2f);
}

// Each case emits one particle, does something to the emitter or to the parent, and then checks
// whether the particle lives, is drawn and has moved. The undisturbed flight gives 2 + 3 x 0.25 =
// 2.75.
TEST(RewardParticlesTest, ParticlesLiveWithTheirParentNotWithTheEmitter) {
    // One particle at (2, 2) flying along +x a quarter unit a frame, for 0.5 s.
    struct Case {
        const char* what;
        std::function<void(ParticleStage&)> act;  // emits too
        bool alive, drawn;
        float x;  // after three frames
    };
    // Looks the parent up through the stage it is given, since a new stage is built for each case.
    auto fx = [](ParticleStage& s) { return s.root->Find("Fx"); };
    const Case cases[] = {
        {"as it is", [](ParticleStage& s) { s.emitter->Emit(); }, true, true, 2.75f},
        {"emitter disabled",
         [](ParticleStage& s) {
             s.emitter->Emit();
             s.emitter->SetEnabled(false);
         },
         true, true, 2.75f},
        {"emitted while disabled",
         [](ParticleStage& s) {
             s.emitter->SetEnabled(false);
             s.emitter->Emit();
         },
         true, true, 2.75f},
        {"emitter destroyed",
         [](ParticleStage& s) {
             s.emitter->Emit();
             s.engine.scene().Destroy(&s.emitter->gameObject());
         },
         true, true, 2.75f},
        {"parent inactive: still",
         [&](ParticleStage& s) {
             s.emitter->Emit();
             // An inactive parent stops the flight and hides the coin but does not end it: x stays
             // at 2.
             fx(s)->SetActive(false);
         },
         true, false, 2},
        {"parent moved: carried",
         [&](ParticleStage& s) {
             s.emitter->Emit();
             // Positions are relative to the parent, so its move of 1 is added to the flight: 2.75
             // + 1 = 3.75.
             fx(s)->transform().localPosition = {1, 0, 0};
         },
         true, true, 3.75f},
        {"parent destroyed",
         [&](ParticleStage& s) {
             s.emitter->Emit();
             s.engine.scene().Destroy(fx(s));
         },
         false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleStage s(R"("quantity": [1, 1], "lifetime": [0.5, 0.5], "startSpeed": [1, 1],
            "elipseSize": [1, 1], "rotationZ": 0)");
        ASSERT_NE(s.emitter, nullptr);
        c.act(s);
        // A copy instead of the reference the other tests hold, taken before the first frame runs:
        // in one case the emitter is already marked for destruction and its list goes with it.
        const RewardParticleRef p = s.Particle(0);  // the emitter may be gone
        s.engine.RunFrames(3);
        ASSERT_EQ(static_cast<bool>(p), c.alive);
        size_t coins = 0;
        // The comparison counts as 0 or 1, so the sum is the number of coins drawn.
        for (const DrawItem& item : WorldLayer(s.engine)->items) coins += item.path == "Stage/Fx/Coin";
        EXPECT_EQ(coins, c.drawn ? 1u : 0u);
        // Here the parent was destroyed as well, so neither the particle nor Fx can be used below.
        if (!c.alive) continue;
        EXPECT_NEAR(p.position().x, c.x, 1e-5f);
        // A particle does not age under an inactive parent, so it has to be switched on again to
        // reach its end.
        if (!fx(s)->activeSelf()) fx(s)->SetActive(true);
        // Six frames are enough even for the particle that stood still: they see ages 0 to 0.625
        // in steps of 0.125, and the last is past the lifetime of 0.5.
        s.engine.RunFrames(6);  // whatever happened, it ends
        EXPECT_FALSE(p);
    }
}

TEST(RewardParticlesTest, ParticlesWithNoParentLiveAtTheTopLevelUntilTheyEnd) {
    ParticleStage s(R"("quantity": [3, 3], "lifetime": [0.25, 0.25], "startSpeed": [1, 1])");
    ASSERT_NE(s.emitter, nullptr);
    // Cleared by hand because the stage's content names Fx as the parent.
    s.emitter->parent = nullptr;
    // Counted before the burst, to compare with once it has ended.
    const size_t roots = s.engine.scene().rootCount();
    s.emitter->Emit();
    s.engine.Step();
    ASSERT_EQ(s.emitter->particles.size(), 3u);
    EXPECT_EQ(s.Particle(0).parent(), nullptr);
    size_t coins = 0;
    // The bare name as path shows that the coin hangs under no other object.
    for (const DrawItem& item : WorldLayer(s.engine)->items) coins += item.path == "Coin";
    EXPECT_EQ(coins, 3u);
    // Together with the step above that makes four frames, at ages 0, 0.125, 0.25 and 0.375; the
    // last is the first one past 0.25.
    s.engine.RunFrames(3);
    EXPECT_FALSE(s.Particle(2));
    s.engine.Step();
    // Ended particles must leave nothing behind at the top level of the scene.
    EXPECT_EQ(s.engine.scene().rootCount(), roots);
}

// Emits once, from its physics step or its Update.
class EmitOnce : public Component {
    MW_COMPONENT(EmitOnce, Component)
public:
    // Borrowed, and set back to null after the burst, which is what makes the component fire once.
    RewardParticles2D* emitter = nullptr;
    bool inPhysics = false;

protected:
    // The physics step runs before Update within a frame; the flag picks the phase that emits, and
    // the other does nothing.
    void FixedUpdate() override {
        if (inPhysics) Fire();
    }
    void Update() override {
        if (!inPhysics) Fire();
    }

private:
    // Does nothing without an emitter, so later frames are harmless.
    void Fire() {
        if (emitter) emitter->Emit();
        emitter = nullptr;
    }
};

// The body is empty because the test sets the fields in code and not from content.
MW_DEFINE_COMPONENT(EmitOnce) {}

TEST(RewardParticlesTest, ABurstFirstMovesInTheFirstUpdatePhaseAfterItsEmit) {
    // As a new object's components would: a burst from a physics step moves
    // in that frame's Update; one from an Update waits for the next frame.
    for (bool inPhysics : {true, false}) {
        SCOPED_TRACE(inPhysics ? "physics step" : "update");
        // Relies on the stage's physics step being as long as a frame, so that the very first
        // frame has one to emit from.
        ParticleStage s(R"("quantity": [1, 1], "lifetime": [1, 1], "startSpeed": [1, 1],
            "elipseSize": [1, 1], "rotationZ": 0)");
        ASSERT_NE(s.emitter, nullptr);
        auto* e = s.root->AddComponent<EmitOnce>();
        e->emitter = s.emitter;
        e->inPhysics = inPhysics;
        s.engine.Step();
        ASSERT_EQ(s.emitter->particles.size(), 1u);
        // A frame of flight covers 0.25. The burst from the physics step has moved once by now and
        // the one from Update not at all; a frame later both are one step further, still 0.25
        // apart.
        EXPECT_NEAR(s.Particle(0).position().x, inPhysics ? 2.25f : 2, 1e-5f);
        s.engine.Step();
        EXPECT_NEAR(s.Particle(0).position().x, inPhysics ? 2.5f : 2.25f, 1e-5f);
    }
}

TEST(RewardParticlesTest, GradientAndCurveKeysOutOfOrderAreAContentError) {
    // In both texts the second key has an earlier time than the first: 0 after 1, and 0.2 after
    // 0.5.
    const char* bad[] = {R"("colorOverLifetime": [{"time": 1, "color": [1, 1, 1]}, {"time": 0, "color": [0, 0, 0]}])",
                         R"("sizeOverLifetime": [[0.5, 1], [0.2, 0]])"};
    for (const char* fields : bad) {
        SCOPED_TRACE(fields);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/coin.json", std::string(R"({"template": "fx/coin", "root": {"name": "Coin",
            "components": [{"type": "RewardParticle", )") + fields + "}]}}");
        auto loaded = Content::Load(files, "content");
        ASSERT_FALSE(loaded.ok());
        const std::string message = loaded.error().ToString();
        EXPECT_NE(message.find("content/coin.json"), std::string::npos) << message;
        // The second key, index 1, is the one out of order, and the template's one component has
        // index 0.
        EXPECT_NE(message.find("/1"), std::string::npos) << message;
        EXPECT_NE(message.find("time order"), std::string::npos) << message;
    }
}

// Null means that the frame drew no guides at all, which the test below tells apart from an empty
// layer.
const DrawLayer* GuideLayer(const DrawList& list) {
    for (const DrawLayer& l : list.layers)
        if (l.name == GizmoLines::kLayerName) return &l;
    return nullptr;
}

TEST(GizmoLinesTest, GuidesShowOnlyInADebugDraw) {
    // Rig at (0, 1) under the stage's root at the origin, with a guided child
    // A at (1, 1) and an unguided child B; the emitter's ellipse in 8 segments.
    MemoryFiles files;
    files.Add("content/stage.json", R"({"template": "stage", "root": {"name": "Stage", "children": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
      {"name": "Rig", "position": [0, 1, 0], "components": [{"type": "GizmoLines"}], "children": [
        {"name": "A", "position": [1, 0, 0], "components": [{"type": "GizmoLines"}]},
        {"name": "B", "position": [0, 1, 0]}]},
      {"name": "Emitter", "position": [0, -3, 0],
       "components": [{"type": "RewardParticles2D", "resolution": 8, "elipseSize": [1, 0.5]}]}]}})");
    auto loaded = Content::Load(files, "content");
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    // Instantiate is given no scene, so the engine has to exist before the stage is made.
    Engine engine;
    Instantiate(*(*loaded)->FindTemplate("stage"));

    engine.Step();
    // The guides are off unless asked for, even with the components present and enabled.
    EXPECT_EQ(GuideLayer(engine.Get<RenderSystem>()->drawList()), nullptr);

    GizmoLines::debugDraw = true;
    engine.Step();
    // The flag is static and would carry over into other tests, so it is put back right after the
    // one frame, before an assertion can end the test early. The draw list of that frame can still
    // be read.
    GizmoLines::debugDraw = false;
    const DrawLayer* guides = GuideLayer(engine.Get<RenderSystem>()->drawList());
    ASSERT_NE(guides, nullptr);
    std::vector<const DrawItem*> green, red;
    for (const DrawItem& item : guides->items) {
        EXPECT_EQ(item.kind, DrawKind::Rect);
        (item.color == Color{0, 1, 0, 1} ? green : red).push_back(&item);
    }
    // Rig to its parent, Rig to A and A to Rig; nothing to B. Each a unit long.
    ASSERT_EQ(green.size(), 3u);
    // Rig at (0, 1) to the root at (0, 0) has its middle at (0, 0.5), on screen (540, 960 + 96).
    // Rig and A at (1, 1) meet at (0.5, 1), on screen (540 + 96, 960 + 192), listed twice because
    // both ends draw the line.
    const Vec2 middles[] = {{540, 1056}, {636, 1152}, {636, 1152}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The rectangle's x size is the line's length, one unit of 192 pixels, and its y size the
        // line's width.
        EXPECT_NEAR(green[i]->size.x, 192, 1e-3f);
        EXPECT_FLOAT_EQ(green[i]->size.y, GizmoLines::kLineWidth);
        // A line is a rectangle centred on its own origin, so mapping (0, 0) gives its middle.
        const Vec2 middle = green[i]->transform.Apply({0, 0});
        EXPECT_NEAR(middle.x, middles[i].x, 1e-3f);
        EXPECT_NEAR(middle.y, middles[i].y, 1e-3f);
    }
    // One line for each of the emitter's 8 segments, which closes the ellipse.
    ASSERT_EQ(red.size(), 8u);
    // Whatever was not green was put in this group, so its colour still has to be checked.
    for (const DrawItem* line : red) EXPECT_TRUE(line->color == (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace mw::test
