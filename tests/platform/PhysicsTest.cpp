/*
 * Tests the 2D physics: move requests on bodies, the start and end of trigger contacts, point
 * queries on turned and scaled shapes, and setup from content files. Contact tests build boxes
 * that carry a TriggerLog, change the scene, step the engine and compare the shared Contacts list,
 * where the order of the lines counts. The fixture makes a frame as long as a physics step, so
 * contacts are brought up to date once per frame. Shape queries are asked directly, without
 * stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace mw::test {
namespace {

std::vector<std::string>& Contacts() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes "<object>.Enter(<other's tag>)" and "<object>.Exit(<tag>)".
class TriggerLog : public Component {
    MW_COMPONENT(TriggerLog, Component)
public:
    void OnTriggerEnter2D(Collider2D& other) override { Note("Enter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("Exit", other); }
    // gameObject() is the side that hears and other is the one it met, so a contact with a log on
    // both sides gives two lines.
    void Note(const char* what, Collider2D& other) {
        Contacts().push_back(gameObject().name + "." + what + "(" + other.tag() + ")");
    }
};
MW_DEFINE_COMPONENT(TriggerLog) {}

// Asks for a move in every FixedUpdate, as a dragged object does.
class StepMover : public Component {
    MW_COMPONENT(StepMover, Component)
public:
    Rigidbody2D* body = nullptr;
    std::vector<float> seenX;  // x at the start of each FixedUpdate

protected:
    // The position is noted before the new request is made, so each entry shows what the step
    // before it did.
    void FixedUpdate() override {
        seenX.push_back(body->position().x);
        body->MovePosition(body->position() + Vec2{1, 0});
    }
};
MW_DEFINE_COMPONENT(StepMover) {}

class PhysicsTest : public ::testing::Test {
protected:
    // One physics step per frame makes steps easy to count.
    PhysicsTest() : engine(EngineConfig{.frameTime = 0.02f, .fixedDeltaTime = 0.02f}) {}
    void SetUp() override { Contacts().clear(); }

    // The collider keeps its default size of 1 by 1, so a box reaches 0.5 to each side of at.
    GameObject* Box(const std::string& name, const std::string& tag, Vec3 at, bool trigger) {
        GameObject* o = engine.scene().CreateObject(name);
        o->tag = tag;
        o->transform().localPosition = at;
        o->AddComponent<BoxCollider2D>()->isTrigger = trigger;
        o->AddComponent<TriggerLog>();
        return o;
    }

    Engine engine;
};

TEST_F(PhysicsTest, MoveRequestLandsInTheNextPhysicsStepNotBefore) {
    Engine paced;  // 1/60 s frames, 0.02 s steps: the first frame has no step
    GameObject* o = paced.scene().CreateObject("body");
    o->transform().localPosition = {0, 0, 3};
    auto* body = o->AddComponent<Rigidbody2D>();
    body->MovePosition({5, 5});
    body->MovePosition({2, 1});  // the later request wins
    paced.Step();
    EXPECT_EQ(o->transform().position(), (Vec3{0, 0, 3}));
    EXPECT_TRUE(body->hasPendingMove());
    // Two frames make 0.033 s, so the first 0.02 s step runs now and takes the request.
    paced.Step();
    EXPECT_EQ(o->transform().position(), (Vec3{2, 1, 3}));  // z kept
    EXPECT_FALSE(body->hasPendingMove());

    // A request from FixedUpdate lands in that same step.
    auto* mover = o->AddComponent<StepMover>();
    mover->body = body;
    paced.RunFrames(4);
    ASSERT_GE(mover->seenX.size(), 2u);
    // If the request had waited for the following step, the second entry would equal the first.
    EXPECT_EQ(mover->seenX[1], mover->seenX[0] + 1);

    GameObject* s = paced.scene().CreateObject("static");
    auto* fixed = s->AddComponent<Rigidbody2D>();
    fixed->bodyType = RigidbodyType2D::Static;
    fixed->MovePosition({9, 9});
    // Three frames last 0.05 s, which holds at least two steps, so the static body had its chance
    // to move.
    paced.RunFrames(3);
    EXPECT_EQ(s->transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(PhysicsTest, TriggerBeginsAndEndsWithTheOthersTag) {
    GameObject* item = Box("item", "Item", {-5, 0, 0}, true);
    auto* body = item->AddComponent<Rigidbody2D>();
    Box("mc", "MC", {0, 0, 0}, false);
    // item ends at x -4.5, well short of mc's left edge at -0.5.
    engine.Step();
    EXPECT_TRUE(Contacts().empty());

    // This puts item at x -1 to 0 against mc at -0.5 to 0.5, so they overlap.
    body->MovePosition({-0.5f, 0});
    engine.Step();
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"item.Enter(MC)", "mc.Enter(Item)"}));
    engine.RunFrames(3);  // staying inside says nothing more
    EXPECT_EQ(Contacts().size(), 2u);

    Contacts().clear();
    body->MovePosition({3, 0});
    // item now covers 2.5 to 3.5, clear of mc, and each side hears the end once.
    engine.Step();
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"item.Exit(MC)", "mc.Exit(Item)"}));
}

TEST_F(PhysicsTest, NoContactBetweenSolidsOrOnOneObject) {
    Box("a", "A", {0, 0, 0}, false);
    Box("b", "B", {0.2f, 0, 0}, false);
    GameObject* c = Box("c", "C", {5, 0, 0}, true);
    c->AddComponent<CircleCollider2D>()->isTrigger = true;  // a second collider on c
    // a and b overlap, but neither is a trigger; c's two triggers overlap, but they share one
    // object. c at x 5 is too far off to touch a or b.
    engine.RunFrames(2);
    EXPECT_TRUE(Contacts().empty());
}

// How a contact ends when one side goes; "item" is a trigger over "mc".
struct EndCase {
    // Becomes part of the test's name, so GoogleTest needs it to be unique and made of letters,
    // digits or underscores.
    const char* name;
    // A plain function pointer: the lambdas that fill it can capture nothing, so they get the
    // engine and item as arguments.
    void (*end)(Engine&, GameObject* item);
    std::vector<std::string> expected;
};

class ContactEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEndTest, TheSideStillThereHearsTheEnd) {
    GameObject* item = Box("item", "Item", {0, 0, 0}, true);
    Box("mc", "MC", {0.5f, 0, 0}, false);
    engine.Step();
    // Both sides must have heard the start, or the end below proves nothing. Neither box has a
    // Rigidbody2D; a contact begins without one.
    ASSERT_EQ(Contacts().size(), 2u);
    Contacts().clear();
    GetParam().end(engine, item);
    // A destroyed object or collider goes only at the end of the first frame, so a second frame is
    // needed for a step without it.
    engine.RunFrames(2);
    EXPECT_EQ(Contacts(), GetParam().expected);
    // The lines alone would not show a contact that the system still counts.
    EXPECT_EQ(engine.Get<Physics2DSystem>()->contactCount(), 0u);
}

// The order of the lines depends on how the contact ends. When only item's collider is disabled or
// destroyed, mc hears first, then item, whose object is still active. A deactivated or destroyed
// item hears nothing. Scale 0 leaves the collider enabled, so the lines keep the order seen when
// boxes move apart, item first.
INSTANTIATE_TEST_SUITE_P(
    Physics, ContactEndTest,
    ::testing::Values(
        EndCase{"ColliderDisabled",
                [](Engine&, GameObject* o) { o->GetComponent<BoxCollider2D>()->SetEnabled(false); },
                {"mc.Exit(Item)", "item.Exit(MC)"}},  // the one still there first
        EndCase{"ObjectDeactivated", [](Engine&, GameObject* o) { o->SetActive(false); }, {"mc.Exit(Item)"}},
        EndCase{"ObjectDestroyed", [](Engine& e, GameObject* o) { e.scene().Destroy(o); }, {"mc.Exit(Item)"}},
        EndCase{"ColliderDestroyed",
                [](Engine& e, GameObject* o) { e.scene().Destroy(o->GetComponent<BoxCollider2D>()); },
                {"mc.Exit(Item)", "item.Exit(MC)"}},
        // A dragged object hidden at scale 0 touches nothing.
        EndCase{"ScaledToNothing", [](Engine&, GameObject* o) { o->transform().localScale = {0, 0, 0}; },
                {"item.Exit(MC)", "mc.Exit(Item)"}}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return i.param.name; });

// On enter, switches the other overlapped collider off.
class DisableOther : public Component {
    MW_COMPONENT(DisableOther, Component)
public:
    Ref<GameObject> other;
    void OnTriggerEnter2D(Collider2D&) override {
        // The Ref reads empty once its target is destroyed, so the check keeps an Enter from
        // reaching a dead object.
        if (other) other->GetComponent<BoxCollider2D>()->SetEnabled(false);
    }
};
MW_DEFINE_COMPONENT(DisableOther) {}

TEST_F(PhysicsTest, HandlerEndingAContactBeforeItsEnterSilencesIt) {
    // b and c start touching the trigger in the same step; b hears first
    // (created first) and switches c off, whose contact must stay silent.
    Box("a", "A", {0, 0, 0}, true);
    // b covers x 0 to 1 and c covers -1 to 0, so each overlaps a at -0.5 to 0.5. Both are solid
    // and make no contact with each other.
    GameObject* b = Box("b", "B", {0.5f, 0, 0}, false);
    GameObject* c = Box("c", "C", {-0.5f, 0, 0}, false);
    b->AddComponent<DisableOther>()->other = c;
    engine.RunFrames(2);
    // No line names c: its Enter is dropped for both sides, and no Exit follows for a contact
    // whose Enter was not told.
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"a.Enter(B)", "b.Enter(A)"}));
}

struct ShapeCase {
    const char* name;
    Vec2 point;
    bool hit;
};

TEST(PhysicsShapeTest, ShapesFollowPlacementRotationAndScale) {
    Engine engine;
    GameObject* parent = engine.scene().CreateObject("parent");
    parent->transform().localScale = {2, 2, 1};
    GameObject* o = engine.scene().CreateObject("box", parent);
    o->transform().localPosition = {1, 0, 0};  // world x 2
    o->transform().localRotation = Quat::FromZDegrees(90);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = {2, 0.5f};  // scaled to 4 by 1, then turned upright: 1 wide, 4 high
    GameObject* r = engine.scene().CreateObject("ring");
    r->transform().localPosition = {-3, 0, 0};
    r->transform().localScale = {1, 3, 1};
    auto* circle = r->AddComponent<CircleCollider2D>();
    circle->radius = 0.5f;    // 1.5 by the larger scale
    circle->offset = {0, 1};  // scaled too: centre at (-3, 3)

    // In world units the box covers x 1.5 to 2.5 and y -2 to 2, and the circle reaches from y 1.5
    // to 4.5. The points near an edge lie 0.1 or less from it, so a wrong scale, turn or offset
    // shows up.
    const ShapeCase cases[] = {
        {"box centre", {2, 0}, true},
        {"box near its top", {2, 1.99f}, true},
        {"box above its top", {2, 2.1f}, false},
        {"box near its side", {2.4f, 0}, true},
        {"box beyond its side", {2.6f, 0}, false},
        {"circle centre", {-3, 3}, true},
        {"circle near its rim", {-3, 4.4f}, true},
        {"circle outside", {-3, 4.6f}, false},
        {"circle below its offset centre", {-3, 1.4f}, false},
    };
    for (const ShapeCase& c : cases) {
        // The box lies right of x 1.5 and the circle left of x -1.5, so a hit expected of one
        // cannot come from the other.
        bool hit = box->OverlapPoint(c.point) || circle->OverlapPoint(c.point);
        EXPECT_EQ(hit, c.hit) << c.name;
    }
    // The query over the whole scene finds the box before any frame has run, and leaves it out as
    // soon as it is disabled.
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), box);
    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
}

TEST(PhysicsContentTest, CollidersAndBodiesAreSetFromContent) {
    MemoryFiles files;
    files.Add("content/lock.json", R"({"template": "lock", "root": {"name": "Lock", "tag": "Door",
      "components": [{"type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "isTrigger": true},
                     {"type": "CircleCollider2D", "radius": 0.25, "enabled": false},
                     {"type": "Rigidbody2D", "bodyType": "Static"}]}})");
    auto content = Content::Load(files, "content");
    // Fatal, because content is dereferenced below.
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    Engine engine;
    GameObject* lock = Instantiate(*(*content)->FindTemplate("lock"));
    auto* box = lock->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->isTrigger);
    // The tag stands on the template's root object, not in the collider's entry; the collider
    // reports that of its object.
    EXPECT_EQ(box->tag(), "Door");
    // Size 2 with offset 0.5 covers x -0.5 to 1.5, so 1.4 is just inside the right edge and -0.6
    // just outside the left one. Without the offset, 1.4 would miss and -0.6 would hit.
    EXPECT_TRUE(box->OverlapPoint({1.4f, 0}));
    EXPECT_FALSE(box->OverlapPoint({-0.6f, 0}));
    EXPECT_FALSE(lock->GetComponent<CircleCollider2D>()->enabled());
    EXPECT_EQ(lock->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Static);

    MemoryFiles bad;
    bad.Add("content/lock.json", R"({"template": "lock", "root": {"name": "Lock",
      "components": [{"type": "Rigidbody2D", "bodyType": "Dynamic"}]}})");
    // A bodyType outside the allowed names fails the load itself, before an object is made from
    // the template, and the error names the file and the choices.
    auto failed = Content::Load(bad, "content");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().file, "content/lock.json");
    EXPECT_NE(failed.error().message.find("one of Kinematic, Static"), std::string::npos) << failed.error().message;
}

}  // namespace
}  // namespace mw::test
