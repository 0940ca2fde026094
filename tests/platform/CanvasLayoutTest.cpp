/*
 * Lays out UI elements under a canvas and compares their rectangles, in screen pixels with y going
 * up, against numbers worked out by hand. The fixture owns an engine and one canvas object, and
 * its helper hangs elements below that canvas or below one another. Rectangles follow later
 * changes of screen size, scale and position, so a test builds its elements once, changes
 * something and asks again. The screen size is shared state that outlives the fixture and has to
 * be put back after a test.
 */
#include <gtest/gtest.h>

#include "platform/camera/Screen.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Engine.h"

namespace mw::test {
namespace {

void ExpectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.width, want.width, 0.01f) << what;
    EXPECT_NEAR(r.height, want.height, 0.01f) << what;
}

class CanvasLayoutTest : public ::testing::Test {
protected:
    // The size is static, so without this the next test in the process would lay out on the last
    // screen used here.
    void TearDown() override { Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }

    // The size delta is added to the span between the anchors: with equal anchors it is the size
    // itself, and with anchors {0, 0} to {1, 1} a zero delta fills the parent.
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
    // Must stay below engine: members are initialised in the order they are declared, and this
    // initialiser already uses the scene.
    GameObject* ui = [this] {
        GameObject* o = engine.scene().CreateObject("UI");
        o->AddComponent<Canvas>();
        return o;
    }();
};

struct ScreenCase {
    int width, height;
    float scale;
    // All three are in screen pixels, after the canvas scale.
    Rect reference, cover, topBar;
};

TEST_F(CanvasLayoutTest, TheReferenceLayoutFitsAnyScreen) {
    RectTransform* area = Element("Area", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    RectTransform* cover = Element("Cover", ui, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Hangs by its top edge 20 below the top of the screen: on 1080x1920 the top is at 1900 and
    // the bottom at 1900 - 200 = 1700.
    RectTransform* bar = Element("Bar", ui, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {1080, 200});
    const ScreenCase cases[] = {
        {1080, 1920, 1, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, {0, 1700, 1080, 200}},
        // A long phone: bars above and below the reference area; the cover and an edge-anchored bar reach the edges.
        {1080, 2400, 1, {0, 240, 1080, 1920}, {0, 0, 1080, 2400}, {0, 2180, 1080, 200}},
        // Landscape: scaled to the height, the reference area centred between side bars.
        {1920, 1080, 0.5625f, {656.25f, 0, 607.5f, 1080}, {0, 0, 1920, 1080}, {656.25f, 956.25f, 607.5f, 112.5f}},
        {540, 960, 0.5f, {0, 0, 540, 960}, {0, 0, 540, 960}, {0, 850, 540, 100}},
    };
    for (const ScreenCase& c : cases) {
        Screen::SetSize(c.width, c.height);
        std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale) << what;
        ExpectRect(area->ScreenRect(), c.reference, what + " reference area");
        ExpectRect(cover->ScreenRect(), c.cover, what + " cover");
        ExpectRect(bar->ScreenRect(), c.topBar, what + " top bar");
        Rect ref = Canvas::ReferenceArea();
        // ReferenceArea answers in canvas units, so it is multiplied by the scale before it is
        // compared with pixels.
        ExpectRect({ref.x * c.scale, ref.y * c.scale, ref.width * c.scale, ref.height * c.scale}, c.reference,
                   what + " ReferenceArea");
        EXPECT_EQ(area->canvas(), ui->GetComponent<Canvas>());
    }
}

TEST_F(CanvasLayoutTest, ChildrenFollowAnchorsPivotsAndTheParentsScale) {
    RectTransform* panel = Element("Panel", ui, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    // Stretched with a negative delta: 400 - 40 = 360 wide, and the centred pivot leaves 20 on
    // either side, so x is 100 + 20 = 120.
    RectTransform* inset = Element("Inset", &panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    // The panel's top-right corner is (500, 500); 10 inwards and 50 wide puts the left edge at
    // 440.
    RectTransform* corner = Element("Corner", &panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    // A plain grouping object fills its parent's rectangle.
    GameObject* group = engine.scene().CreateObject("Group", &panel->gameObject());
    RectTransform* inGroup = Element("InGroup", group, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});

    ExpectRect(inset->ScreenRect(), {120, 220, 360, 260}, "inset");
    ExpectRect(corner->ScreenRect(), {440, 440, 50, 50}, "corner");
    ExpectRect(inGroup->ScreenRect(), {100, 200, 400, 300}, "in group");
    EXPECT_EQ(inset->size(), (Vec2{360, 260}));

    // Scaling the panel (a pop-in animation) scales its subtree about its pivot.
    panel->transform().localScale = {2, 2, 1};
    // The panel's pivot (100, 200) stays put, so the inset's offset of 20 becomes 40 and its size
    // doubles.
    ExpectRect(inset->ScreenRect(), {140, 240, 720, 520}, "scaled inset");
    EXPECT_TRUE(inset->ContainsScreenPoint({800, 700}));
    EXPECT_FALSE(inset->ContainsScreenPoint({130, 700}));

    // Moving an element to a screen point, whatever its parents.
    Screen::SetSize(1920, 1080);
    // Has to undo both the panel's scale of 2 and the canvas scale of 0.5625 to land on the point.
    corner->SetScreenPosition({300, 600});
    EXPECT_NEAR(corner->ScreenPosition().x, 300, 0.01f);
    EXPECT_NEAR(corner->ScreenPosition().y, 600, 0.01f);

    inset->SetSize({100, 50});
    EXPECT_NEAR(inset->size().x, 100, 0.01f);
    EXPECT_NEAR(inset->sizeDelta.x, -300, 0.01f);  // stretched: the size is over the span
}

TEST_F(CanvasLayoutTest, AnElementHasAWorldPointUnderTheCamera) {
    GameObject* camObj = engine.scene().CreateObject("Camera");
    camObj->transform().localPosition = {2, 1, -10};
    camObj->AddComponent<Camera>()->orthographicSize = 5;
    // Anchor and pivot are both the top-right corner, so the element's position is that corner,
    // whatever its size.
    RectTransform* corner = Element("Corner", ui, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    // The top-right corner of the reference screen: 2 + 5 * 1080/1920, 1 + 5.
    Vec3 w = corner->WorldPosition();
    EXPECT_NEAR(w.x, 2 + 5 * 1080.0f / 1920.0f, 1e-4f);
    EXPECT_NEAR(w.y, 6, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-4f);
}

}  // namespace
}  // namespace mw::test
