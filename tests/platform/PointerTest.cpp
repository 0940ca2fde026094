#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEventData.h"
#include "platform/input/PointerRaycast.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace mw::test {
namespace {

std::vector<std::string>& Events() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes "<object>.<Event>@<frame>" for every pointer event it gets.
class PointerLog : public Component {
    MW_COMPONENT(PointerLog, Component)
public:
    std::vector<PointerEventData> got;
    void OnPointerDown(const PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(const PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(const PointerEventData& d) override { Note("Click", d); }
    void OnPointerEnter(const PointerEventData& d) override { Note("Enter", d); }
    void OnPointerExit(const PointerEventData& d) override { Note("Exit", d); }
    void OnDrag(const PointerEventData& d) override { Note("Drag", d); }
    void Note(const char* what, const PointerEventData& d) {
        Events().push_back(gameObject().name + "." + what + "@" + std::to_string(Time::frameCount()));
        got.push_back(d);
    }
};
MW_DEFINE_COMPONENT(PointerLog) {}

// Destroys its object on the press and switches off the log after it.
class DestroyOnPress : public Component {
    MW_COMPONENT(DestroyOnPress, Component)
public:
    void OnPointerDown(const PointerEventData&) override {
        gameObject().scene().Destroy(&gameObject());
        GetComponent<PointerLog>()->SetEnabled(false);
    }
};
MW_DEFINE_COMPONENT(DestroyOnPress) {}

// A UI canvas stand-in: owns the left half of the screen, above the scene.
class LeftHalfUi : public PointerRaycaster {
public:
    explicit LeftHalfUi(GameObject* panel) : panel_(panel) { AddPointerRaycaster(this); }
    ~LeftHalfUi() override { RemovePointerRaycaster(this); }
    bool Raycast(Vec2 screen, PointerHit& hit) override {
        if (screen.x >= 540) return false;
        hit = {panel_, 100, 0};
        return true;
    }

private:
    GameObject* panel_;
};

// Camera at the origin showing 10 units of height: 192 pixels a unit, the
// world origin at the screen centre (540, 960).
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        GameObject* cam = engine.scene().CreateObject("camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->isMain = true;
        key = Target("key", {0, 0, 0});         // screen 444..636 x 864..1056
        other = Target("other", {2, 0, 0});     // screen 828..1020
    }
    GameObject* Target(const std::string& name, Vec3 at) {
        GameObject* o = engine.scene().CreateObject(name);
        o->transform().localPosition = at;
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<PointerLog>();
        return o;
    }
    void Run(const char* text, int frames) {
        auto script = ParseInputScript(text);
        ASSERT_TRUE(script.ok()) << script.error().ToString();
        engine.Get<InputSystem>()->Play(std::move(script.value()));
        engine.RunFrames(frames);
    }
    using Lines = std::vector<std::string>;

    Engine engine;
    GameObject* key = nullptr;
    GameObject* other = nullptr;
};

TEST_F(PointerTest, TapReachesOnlyTheTopmostEnabledCollider) {
    Target("front", {0.2f, 0, -1});  // nearer the camera, over the key
    Run("@2 tap 560 960\n", 3);
    EXPECT_EQ(Events(), (Lines{"front.Enter@2", "front.Down@2", "front.Up@3", "front.Click@3", "front.Exit@3"}));

    // Sprite sorting goes before depth, as in drawing.
    Events().clear();
    key->AddComponent<SpriteRenderer>()->sortingOrder = 3;
    Run("@1 tap 560 960\n", 2);
    EXPECT_EQ(Events().front(), "key.Enter@4");

    // A switched-off collider takes no taps: the one under it does.
    Events().clear();
    key->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Run("@1 tap 560 960\n", 2);
    EXPECT_EQ(Events().front(), "front.Enter@6");
}

TEST_F(PointerTest, UiThatTakesPressesShieldsTheSceneUnderIt) {
    GameObject* panel = engine.scene().CreateObject("panel");
    panel->AddComponent<PointerLog>();
    LeftHalfUi ui(panel);
    Run("@1 tap 500 960\n@3 tap 600 960\n", 4);  // both over the key
    EXPECT_EQ(Events(), (Lines{"panel.Enter@1", "panel.Down@1", "panel.Up@2", "panel.Click@2", "panel.Exit@2",
                               "key.Enter@3", "key.Down@3", "key.Up@4", "key.Click@4", "key.Exit@4"}));
}

TEST_F(PointerTest, PressDragOffAndBackReleaseOverTheKeyClicks) {
    // The keypad's needs: press shows pressed, leaving or releasing shows
    // up, release over the same key runs it.
    Run("@2 down 0 540 960\n"
        "@3 move 0 560 960\n"
        "@5 move 0 924 960\n"
        "@6 move 0 540 950\n"
        "@7 up 0\n",
        8);
    EXPECT_EQ(Events(), (Lines{"key.Enter@2", "key.Down@2", "key.Drag@3",
                               "key.Drag@4",  // held still: drag all the same
                               "key.Exit@5", "other.Enter@5", "key.Drag@5", "other.Exit@6", "key.Enter@6",
                               "key.Drag@6", "key.Up@7", "key.Click@7", "key.Exit@7"}));
    // The drag of frame 5: to the pressed key while over the other.
    const PointerEventData& d = key->GetComponent<PointerLog>()->got[5];
    EXPECT_EQ(d.position, (Vec2{924, 960}));
    EXPECT_EQ(d.delta, (Vec2{364, 0}));
    EXPECT_EQ(d.pressPosition, (Vec2{540, 960}));
    EXPECT_EQ(d.pointerPress.get(), key);
    EXPECT_EQ(d.pointerEnter.get(), other);
    EXPECT_TRUE(d.isTouch);
    EXPECT_EQ(d.pointerId, 0);
    EXPECT_NEAR(d.WorldPosition(10).x, 2.0f, 1e-4);
}

struct ReleaseCase {
    const char* name;
    const char* script;
    std::vector<std::string> expected;
};

TEST_F(PointerTest, ReleaseElsewhereOrCancelGivesNoClick) {
    const ReleaseCase cases[] = {
        {"lifted over another collider", "@1 down 0 540 960\n@2 move 0 924 960\n@3 up 0\n",
         {"key.Enter@1", "key.Down@1", "key.Exit@2", "other.Enter@2", "key.Drag@2", "key.Up@3", "other.Exit@3"}},
        {"lifted over nothing", "@1 down 0 540 960\n@2 up 0 100 100\n",
         {"key.Enter@1", "key.Down@1", "key.Up@2", "key.Exit@2"}},
        {"canceled over the key", "@1 down 0 540 960\n@2 cancel 0\n",
         {"key.Enter@1", "key.Down@1", "key.Up@2", "key.Exit@2"}},
        {"pressed on nothing, lifted over the key", "@1 down 0 100 100\n@2 move 0 540 960\n@3 up 0\n",
         {"key.Enter@2", "key.Exit@3"}},
    };
    for (const ReleaseCase& c : cases) {
        Engine fresh;
        GameObject* cam = fresh.scene().CreateObject("camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>();
        for (auto [name, x] : {std::pair{"key", 0.0f}, std::pair{"other", 2.0f}}) {
            GameObject* o = fresh.scene().CreateObject(name);
            o->transform().localPosition = {x, 0, 0};
            o->AddComponent<BoxCollider2D>();
            o->AddComponent<PointerLog>();
        }
        Events().clear();
        fresh.Get<InputSystem>()->Play(ParseInputScript(c.script).value());
        fresh.RunFrames(4);
        EXPECT_EQ(Events(), c.expected) << c.name;
    }
}

TEST_F(PointerTest, MouseHoversPressesAndDragsEveryHeldFrame) {
    Run("@2 mousemove 540 960\n"
        "@3 mousedown 540 960\n"
        "@6 mouseup 540 960\n"
        "@7 mousemove 100 100\n",
        8);
    EXPECT_EQ(Events(), (Lines{"key.Enter@2", "key.Down@3", "key.Drag@4", "key.Drag@5", "key.Up@6", "key.Click@6",
                               "key.Exit@7"}));
    EXPECT_EQ(key->GetComponent<PointerLog>()->got[1].pointerId, -1);
}

TEST_F(PointerTest, HandlerMayDestroyThePressedObject) {
    // Over the key and created later, so on top of it.
    GameObject* doomed = engine.scene().CreateObject("doomed");
    doomed->AddComponent<BoxCollider2D>();
    doomed->AddComponent<DestroyOnPress>();
    doomed->AddComponent<PointerLog>();
    Run("@1 down 0 540 960\n@2 move 0 560 960\n@3 up 0\n", 4);
    // Destroyed by the press before its log heard it; then the finger is
    // over the key, which was never pressed: no drag, up or click for anyone.
    EXPECT_EQ(Events(), (Lines{"doomed.Enter@1", "key.Enter@2", "key.Exit@3"}));
    EXPECT_FALSE(engine.scene().Find("doomed"));
}

}  // namespace
}  // namespace mw::test
