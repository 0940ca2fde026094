// The game screen of any shape: the camera and the canvas agree on where
// the 1080 × 1920 reference area sits, a long phone shows more world above
// and below, and SafeArea keeps HUD elements clear of the insets.
#include <gtest/gtest.h>

#include <string>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/SafeArea.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/BoxCollider2D.h"

namespace mw::test {
namespace {

void ExpectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.width, want.width, 0.01f) << what;
    EXPECT_NEAR(r.height, want.height, 0.01f) << what;
}

class Presses : public Component {
    MW_COMPONENT(Presses, Component)
public:
    int count = 0;
    void OnPointerDown(const PointerEventData&) override { ++count; }
};
MW_DEFINE_COMPONENT(Presses) {}

class ScreenFitTest : public ::testing::Test {
protected:
    void TearDown() override {
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        Screen::SetSafeInsets({});
    }

    RectTransform* Element(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                           Vec2 position, Vec2 sizeDelta) {
        auto* rt = engine.scene().CreateObject(name, parent)->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = sizeDelta;
        return rt;
    }

    Engine engine;
    Camera* camera = [this] {
        GameObject* o = engine.scene().CreateObject("Main Camera");
        o->transform().localPosition = {0, 0, -10};
        auto* c = o->AddComponent<Camera>();
        c->orthographicSize = 9.6f;  // as the story's cameras: 100 pixels a unit on the reference screen
        c->isMain = true;
        return c;
    }();
    GameObject* ui = [this] {
        GameObject* o = engine.scene().CreateObject("UI");
        o->AddComponent<Canvas>();
        return o;
    }();
};

TEST_F(ScreenFitTest, TheWorldFitsTheReferenceAreaOnEveryScreen) {
    struct Case {
        int width, height;
        Rect visible;  // world rectangle the screen shows
    };
    const Case cases[] = {
        {1080, 1920, {-5.4f, -9.6f, 10.8f, 19.2f}},
        {1080, 2340, {-5.4f, -11.7f, 10.8f, 23.4f}},  // 19.5:9: more world above and below, none cut at the sides
        {1080, 2400, {-5.4f, -12.0f, 10.8f, 24.0f}},  // 20:9
        {1170, 2532, {-5.4f, -11.6862f, 10.8f, 23.3723f}},
        {1920, 1080, {-9.6f * 1920 / 1080, -9.6f, 2 * 9.6f * 1920 / 1080, 19.2f}},  // wide: more at the sides
        {540, 960, {-5.4f, -9.6f, 10.8f, 19.2f}},
    };
    // An element covering exactly the reference area, to compare the canvas with the world.
    RectTransform* area = Element("Area", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        const Vec3 lo = camera->ScreenToWorldPoint({0, 0, 10});
        const Vec3 hi = camera->ScreenToWorldPoint({float(c.width), float(c.height), 10});
        ExpectRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, c.visible, what + " visible world");
        EXPECT_NEAR(lo.z, 0, 1e-5f) << what;
        // The reference area's corners on the screen are the world's ±5.4 × ±9.6, as the canvas places it.
        const Rect r = area->ScreenRect();
        const Vec3 a = camera->WorldToScreenPoint({-5.4f, -9.6f, 0}), b = camera->WorldToScreenPoint({5.4f, 9.6f, 0});
        ExpectRect({a.x, a.y, b.x - a.x, b.y - a.y}, r, what + " world against canvas");
        EXPECT_NEAR(camera->PixelsPerUnit(), 100 * Canvas::ScaleFactor(), 1e-4f) << what;
    }
    // The reference screen keeps its scale to the bit (the desktop snapshots must not move a pixel).
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(camera->PixelsPerUnit(), static_cast<float>(1920) / (2.0f * 9.6f));
}

TEST_F(ScreenFitTest, ATapOnALongPhoneReachesWhatIsDrawnThere) {
    Screen::SetSize(1080, 2400);
    // Above the reference area: only a long phone shows it.
    GameObject* high = engine.scene().CreateObject("High");
    high->transform().localPosition = {4, 11, 0};
    high->AddComponent<BoxCollider2D>();
    auto* presses = high->AddComponent<Presses>();
    const Vec3 at = camera->WorldToScreenPoint({4, 11, 0});
    EXPECT_NEAR(at.x, 940, 0.01f);
    EXPECT_NEAR(at.y, 2300, 0.01f);
    InputQueue& q = engine.Get<InputSystem>()->queue();
    q.TouchDown(0, {at.x, at.y});
    engine.RunFrames(1);
    q.TouchUp(0, {at.x, at.y});
    engine.RunFrames(1);
    EXPECT_EQ(presses->count, 1);
    // Just under it (a unit's box) is not it.
    q.TouchDown(0, {at.x, at.y - 60});
    engine.RunFrames(1);
    EXPECT_EQ(presses->count, 1);
}

TEST_F(ScreenFitTest, ScreenSizeForAWindowTakesTheWindowsShape) {
    struct Case {
        int w, h;
        Screen::Size want;
    };
    const Case cases[] = {
        {1170, 2532, {1080, 2337}},  // a 390 × 844 phone at density 3
        {780, 1688, {1080, 2337}},
        {540, 960, {1080, 1920}},    // 9:16 exactly
        {1920, 1080, {1080, 1920}},  // wide: the portrait screen, between side bars
        {1000, 1000, {1080, 1920}},
        {0, 500, {1080, 1920}},
    };
    for (const Case& c : cases) {
        const Screen::Size s = Screen::SizeFor(c.w, c.h);
        EXPECT_EQ(s.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.want.height) << c.w << "x" << c.h;
    }
    Screen::SetSafeInsets({-5, 1.0f / 0.0f, 3, 0});
    EXPECT_EQ(Screen::safeInsets().top, 0);
    EXPECT_EQ(Screen::safeInsets().bottom, 0);
    EXPECT_EQ(Screen::safeInsets().left, 3);
}

TEST_F(ScreenFitTest, SafeAreaKeepsElementsClearOfTheInsets) {
    GameObject* hud = &Element("HUD", ui, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
    RectTransform* badge = Element("Badge", hud, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {260, 90});
    RectTransform* bar = Element("Bar", hud, {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 90}, {0, 180});
    RectTransform* box = Element("Box", hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    RectTransform* dim = Element("Dim", hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // A safe element inside a safe container is not moved twice.
    RectTransform* inner = Element("Inner", &box->gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    for (RectTransform* rt : {badge, bar, box, inner}) rt->gameObject().AddComponent<SafeArea>();
    const Vec2 authored = badge->anchoredPosition;

    struct Case {
        int width, height;
        Screen::Insets insets;  // screen pixels
        Rect badge, bar, box, inner;
    };
    const Case cases[] = {
        {1080, 1920, {}, {40, 1790, 260, 90}, {0, 0, 1080, 180}, {20, 20, 1040, 1880}, {1010, 1850, 50, 50}},
        // A notched 19.5:9 phone: 130 px of notch, 100 px of home bar.
        {1080, 2340, {130, 100, 0, 0}, {40, 2080, 260, 90}, {0, 100, 1080, 180}, {20, 120, 1040, 2070},
         {1010, 2140, 50, 50}},
        // The same at twice the pixels: insets in screen pixels, layout in reference pixels.
        {2160, 4680, {260, 200, 0, 0}, {80, 4160, 520, 180}, {0, 200, 2160, 360}, {40, 240, 2080, 4140},
         {2020, 4280, 100, 100}},
        // Held sideways with the notch on the left: 0.5625 screen pixels a reference pixel.
        {2340, 1080, {0, 40, 120, 0}, {142.5f, 1006.875f, 146.25f, 50.625f}, {120, 40, 2220, 101.25f},
         {131.25f, 51.25f, 2197.5f, 1017.5f}, {2300.625f, 1040.625f, 28.125f, 28.125f}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeInsets(c.insets);
        engine.RunFrames(1);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        ExpectRect(badge->ScreenRect(), c.badge, what + " badge");
        ExpectRect(bar->ScreenRect(), c.bar, what + " bar");
        ExpectRect(box->ScreenRect(), c.box, what + " box");
        ExpectRect(inner->ScreenRect(), c.inner, what + " inner");
        ExpectRect(dim->ScreenRect(), {0, 0, float(c.width), float(c.height)}, what + " cover");
    }

    // Moved by code (or an animation) meanwhile: the move is kept, the insets still apply.
    Screen::SetSize(1080, 2340);
    Screen::SetSafeInsets({130, 100, 0, 0});
    engine.RunFrames(1);
    badge->anchoredPosition.x += 100;
    engine.RunFrames(1);
    ExpectRect(badge->ScreenRect(), {140, 2080, 260, 90}, "badge moved by code");
    // Switched off, the element is back where it was authored (plus the move).
    badge->gameObject().GetComponent<SafeArea>()->SetEnabled(false);
    EXPECT_EQ(badge->anchoredPosition, (Vec2{authored.x + 100, authored.y}));
    ExpectRect(badge->ScreenRect(), {140, 2210, 260, 90}, "badge without SafeArea");

    // No insets: the numbers are left exactly as authored.
    Screen::SetSafeInsets({});
    engine.RunFrames(1);
    EXPECT_EQ(bar->anchoredPosition, (Vec2{0, 90}));
    EXPECT_EQ(bar->sizeDelta, (Vec2{0, 180}));
}

}  // namespace
}  // namespace mw::test
