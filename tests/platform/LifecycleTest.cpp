/*
 * Checks when the engine calls a component's lifecycle methods and when objects really go away.
 * Probe components write their calls to the shared Journal as "object.Method"; the tests change
 * the scene, step the engine, then compare the lines or the scene's state. Awake and OnEnable come
 * at once when a component is added to an active object, Start waits for the first frame in which
 * the component is enabled, and Destroy takes effect at the end of the frame.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/support/Probe.h"

namespace mw::test {
namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    // Must stay above scene, whose initialiser calls into it: members are initialised in the order
    // they are declared.
    Engine engine;
    Scene& scene = engine.scene();
};

TEST_F(LifecycleTest, CallsRunInTheWrittenOrder) {
    GameObject* a = scene.CreateObject("a");
    Probe* p = a->AddComponent<Probe>();
    p->noteFrames = true;
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Journal().clear();

    // 1/60 s frames with 0.02 s physics steps: the first frame has no step.
    engine.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    Journal().clear();
    // After two frames 2/60 = 0.033 s have passed, enough for one 0.02 s step, and its FixedUpdate
    // comes before Update.
    engine.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    Journal().clear();

    a->SetActive(false);
    scene.Destroy(a);
    // Switching off is reported at once, but OnDestroy waits for the step. OnDisable is not
    // repeated for an object that is already off.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDisable"}));
    engine.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedOnlyWhenFirstActivated) {
    GameObject* parent = scene.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = scene.CreateObject("child", parent);
    child->AddComponent<Probe>();
    // Under an inactive parent even Awake is held back, although the child itself was not switched
    // off.
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    Journal().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Created once; enabled again.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButWasCreated) {
    GameObject* a = scene.CreateObject("a");
    Probe* p = a->AddComponent<Probe>();
    // Disabled before its first frame, so Start has not run yet; it comes only after the second
    // OnEnable.
    p->SetEnabled(false);
    engine.RunFrames(3);
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    engine.RunFrames(2);
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    GameObject* parent = scene.CreateObject("parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 4; ++i) kids.push_back(scene.CreateObject("kid" + std::to_string(i), parent));
    Ref<GameObject> first(kids[0]);

    // A loop that destroys children visits them all.
    int visited = 0;
    // childCount is read again on each pass. If children left at once, destroying kid0 would move
    // kid2 to index 1 and the loop would end after two visits.
    for (size_t i = 0; i < parent->childCount(); ++i) {
        scene.Destroy(parent->child(i));
        ++visited;
    }
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(parent->childCount(), 4u);
    EXPECT_TRUE(first);  // still there for the rest of the frame
    EXPECT_TRUE(kids[0]->IsDestroyPending());
    engine.Step();
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_FALSE(first);
}

TEST_F(LifecycleTest, HandlesReadEmptyOnceTheTargetIsGone) {
    GameObject* a = scene.CreateObject("a");
    Probe* p = a->AddComponent<Probe>();
    Ref<Probe> ref(p);
    Ref<GameObject> objRef(a);
    // A static handle lasts beyond this test's engine, so it has to read empty without being
    // cleared by hand.
    static Ref<Probe> singleton;  // as a static `instance` would hold it
    singleton = p;
    scene.Destroy(a);
    EXPECT_EQ(ref.get(), p);
    engine.Step();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(objRef.get(), nullptr);
    EXPECT_FALSE(singleton);

    // A new object reusing the slot does not revive the old handle.
    GameObject* b = scene.CreateObject("b");
    EXPECT_FALSE(objRef);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(LifecycleTest, LookupsFindComponentsAroundTheObject) {
    GameObject* root = scene.CreateObject("root");
    GameObject* mid = scene.CreateObject("mid", root);
    GameObject* off = scene.CreateObject("off", mid);
    GameObject* on = scene.CreateObject("on", mid);
    Probe* offProbe = off->AddComponent<Probe>();
    Probe* onProbe = on->AddComponent<Probe>();
    Probe* rootProbe = root->AddComponent<Probe>();
    off->SetActive(false);

    // off stands before on among mid's children, so the first call passes over it only because it
    // is inactive.
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), onProbe);  // the first active one
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), offProbe);
    // The upward search starts at the object itself; mid has no Probe, so its search goes on to
    // root.
    EXPECT_EQ(on->GetComponentInParent<Probe>(), onProbe);
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), rootProbe);
    EXPECT_EQ(scene.FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(true).size(), 3u);
    EXPECT_EQ(scene.Find("root/mid/on"), on);

    on->SetAsFirstSibling();
    EXPECT_EQ(on->GetSiblingIndex(), 0);
    on->SetAsLastSibling();
    // Last is index 1 because the inactive off still holds a place among the siblings.
    EXPECT_EQ(on->GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacement) {
    GameObject* a = scene.CreateObject("a");
    a->transform().localPosition = {10, 0, 0};
    a->transform().localScale = {2, 2, 1};
    GameObject* b = scene.CreateObject("b");
    b->transform().localPosition = {12, 4, 0};
    b->SetParent(a, true);
    // World (12, 4) under a parent at (10, 0) with scale 2 becomes (12 - 10) / 2 = 1 and (4 - 0) /
    // 2 = 2.
    EXPECT_FLOAT_EQ(b->transform().localPosition.x, 1);
    EXPECT_FLOAT_EQ(b->transform().localPosition.y, 2);
    EXPECT_FLOAT_EQ(b->transform().position().x, 12);
    // With false the local values are kept instead, so local x 1 becomes world x 1.
    b->SetParent(nullptr, false);
    EXPECT_FLOAT_EQ(b->transform().position().x, 1);
}

}  // namespace
}  // namespace mw::test
