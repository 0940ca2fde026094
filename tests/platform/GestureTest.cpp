/*
 * Plays scripted touch and mouse input through a real Engine and checks which gesture handlers
 * run, in which frame and with which picked object. Listen subscribes a handler that adds one line
 * to the shared Heard list; Run parses a script, hands it to InputSystem and runs frames; the test
 * then compares the whole list, so order and absence count too. Frame numbers keep rising over a
 * test's Run calls, while a script counts its own frames from the moment it is played.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/BoxCollider2D.h"

namespace mw::test {
namespace {

// Static, so it outlives each fixture; SetUp empties it to keep one test's lines out of the next.
std::vector<std::string>& Heard() {
    static std::vector<std::string> lines;
    return lines;
}

// Camera at the origin, 192 pixels a unit; a "piece" collider at the origin
// (screen 444..636 x 864..1056).
class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Heard().clear();
        GameObject* cam = engine.scene().CreateObject("camera");
        cam->transform().localPosition = {0, 0, -10};
        camera = cam->AddComponent<Camera>();
        piece = engine.scene().CreateObject("piece");
        piece->AddComponent<BoxCollider2D>();
    }
    TouchGestures& gestures() { return *engine.Get<TouchGestures>(); }
    // An owner for handlers (any object will do).
    GameObject* Owner(const std::string& name) { return engine.scene().CreateObject(name); }
    // The handler keeps the raw owner and what pointers, so what must be text that lives as long
    // as the subscription, such as a literal. In a line, "-" stands for no picked object.
    void Listen(GestureEvent ev, GameObject* owner, const char* what) {
        gestures().Subscribe(ev, *owner, [owner, what](const Gesture& g) {
            std::string picked = g.pickedObject ? g.pickedObject->name : "-";
            Heard().push_back(owner->name + "." + what + "@" + std::to_string(Time::frameCount()) + " f" +
                              std::to_string(g.fingerIndex) + " " + picked);
        });
    }
    // A bad script fails the test, but ASSERT_TRUE returns from Run only, and the test body goes
    // on.
    void Run(const char* text, int frames) {
        auto script = ParseInputScript(text);
        ASSERT_TRUE(script.ok()) << script.error().ToString();
        engine.Get<InputSystem>()->Play(std::move(script.value()));
        engine.RunFrames(frames);
    }
    using Lines = std::vector<std::string>;

    Engine engine;
    Camera* camera = nullptr;
    GameObject* piece = nullptr;
};

TEST_F(GestureTest, EventsCarryTheObjectPickedAtTheStartAndAWorldPoint) {
    GameObject* d = Owner("d");
    Listen(GestureEvent::TouchStart, d, "start");
    Listen(GestureEvent::TouchDown, d, "down");
    Listen(GestureEvent::TouchUp, d, "up");
    Vec3 lifted;
    // The lift at 924 is 384 pixels right of the centre, and 384 / 192 = 2 units, hence lifted.x
    // of 2.
    gestures().Subscribe(GestureEvent::TouchUp, *piece, [&](const Gesture& g) { lifted = g.GetWorldPosition(10); });

    // Began on the piece, lifted over empty space: still the piece's touch.
    Run("@1 drag 540 960 924 960 2\n", 4);
    EXPECT_EQ(Heard(), (Lines{"d.start@1 f0 piece", "d.down@1 f0 piece", "d.down@2 f0 piece", "d.down@3 f0 piece",
                              "d.up@4 f0 piece"}));
    EXPECT_NEAR(lifted.x, 2.0f, 1e-4);
    EXPECT_NEAR(lifted.y, 0.0f, 1e-4);
    EXPECT_NEAR(lifted.z, 0.0f, 1e-4);  // 10 in front of the camera at z -10

    // Began on empty space: picks nothing, even while sliding over the piece.
    Heard().clear();
    // Frame 1 of this script is engine frame 5, since the first Run used four.
    Run("@1 drag 924 960 540 960 1\n", 3);
    EXPECT_EQ(Heard(), (Lines{"d.start@5 f0 -", "d.down@5 f0 -", "d.down@6 f0 -", "d.up@7 f0 -"}));
}

TEST_F(GestureTest, HandlersMayRemoveThemselvesAndOthersWhileBeingCalled) {
    GameObject* a = Owner("a");
    GameObject* b = Owner("b");
    GameObject* c = Owner("c");
    GameObject* late = Owner("late");
    // a is called first and removes b before b's turn, so b hears nothing even in frame 1; c,
    // further along, is still called.
    gestures().Subscribe(GestureEvent::TouchDown, *a, [&](const Gesture&) {
        Heard().push_back("a");
        gestures().Unsubscribe(GestureEvent::TouchDown, *a);
        gestures().Unsubscribe(GestureEvent::TouchDown, *b);
        Listen(GestureEvent::TouchDown, late, "down");  // joins from the next event on
    });
    Listen(GestureEvent::TouchDown, b, "down");
    Listen(GestureEvent::TouchDown, c, "down");
    Run("@1 down 0 100 100\n@3 up 0\n", 3);
    EXPECT_EQ(Heard(), (Lines{"a", "c.down@1 f0 -", "c.down@2 f0 -", "late.down@2 f0 -"}));
    EXPECT_FALSE(gestures().IsSubscribed(GestureEvent::TouchDown, *a));

    // A destroyed owner's handler is dropped; subscribing again replaces.
    Heard().clear();
    engine.scene().Destroy(c);
    engine.Step();  // c goes at the end of this frame
    Listen(GestureEvent::TouchStart, late, "first");
    Listen(GestureEvent::TouchStart, late, "start");
    // Frame 4 went to the Step above, so the tap begins in frame 5 and lifts in frame 6. late's
    // TouchDown handler from the first half is still subscribed and adds the second line.
    Run("@1 tap 100 100\n", 2);
    EXPECT_EQ(Heard(), (Lines{"late.start@5 f0 -", "late.down@5 f0 -"}));
}

TEST_F(GestureTest, TheMouseCountsAsFingerMinusOne) {
    GameObject* d = Owner("d");
    Listen(GestureEvent::TouchStart, d, "start");
    Listen(GestureEvent::TouchDown, d, "down");
    Listen(GestureEvent::TouchUp, d, "up");
    Run("@1 mousedown 540 960\n@2 mousemove 900 960\n@3 mouseup\n", 3);
    EXPECT_EQ(Heard(), (Lines{"d.start@1 f-1 piece", "d.down@1 f-1 piece", "d.down@2 f-1 piece", "d.up@3 f-1 piece"}));
}

}  // namespace
}  // namespace mw::test
