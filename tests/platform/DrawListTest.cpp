/*
 * Builds small scenes, steps the engine and checks the draw list the render system makes from
 * them, mostly as text. The world comes first, then the canvases by their order, and within these
 * the items in the order they are drawn, placed in screen pixels. The fixture loads a few sprites
 * and a material, adds the main camera, and has helpers that make sprites and UI elements. A list
 * belongs to the last frame drawn, so a change to the scene shows only after another step.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace mw::test {
namespace {

// The box gives no size or pivot and comes out as one unit square about its centre. The face is 1
// by 2 units with its pivot at the bottom centre, so it stands on its position.
const char* kArt = R"({"records": [
  {"type": "Sprite", "id": "box", "shapes": [{"kind": "rect"}]},
  {"type": "Sprite", "id": "face", "size": [1, 2], "pivot": [0.5, 0], "shapes": [{"kind": "ellipse", "size": [1, 2]}]},
  {"type": "Material", "id": "grey", "shader": "greyscale", "floats": {"_Greyscale": 0.5}}
]})";

// A camera 10 units tall on the 1080 × 1920 screen: 192 pixels a unit, the
// origin at the screen's centre (540, 960).
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryFiles files;
        files.Add("content/art.json", kArt);
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        // Kept for the whole test, because the renderers hold pointers to the records inside it.
        content = std::move(*loaded);
        GameObject* cam = scene().CreateObject("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        // The view height is left at its default, on which the pixel numbers in these tests
        // depend: 1920 pixels over 10 units.
        auto* c = cam->AddComponent<Camera>();
        c->isMain = true;
        c->backgroundColor = {0.1f, 0.1f, 0.12f, 1};
    }
    void TearDown() override { Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }

    Scene& scene() { return engine.scene(); }
    SpriteRenderer* Sprite(const char* name, const char* sprite, Vec3 at, int order) {
        GameObject* o = scene().CreateObject(name);
        o->transform().localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        // Qualified because inside this class plain Sprite is the method and not the record type.
        r->sprite = content->Get<mw::Sprite>(sprite);
        r->sortingOrder = order;
        return r;
    }
    // Anchors and pivot keep their defaults, which centre the element on its parent; position is
    // the offset from there.
    RectTransform* Element(const char* name, GameObject* parent, Vec2 position, Vec2 size) {
        auto* rt = scene().CreateObject(name, parent)->AddComponent<RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    // Runs one whole frame on each call and returns the list as a string of its own, so it can be
    // compared with later frames.
    std::string Frame() {
        engine.Step();
        return engine.Get<RenderSystem>()->drawList().ToText();
    }

    Engine engine;
    std::unique_ptr<Content> content;
};

TEST_F(DrawListTest, TheWorldIsDrawnInOrderAndEachCanvasOverIt) {
    // Ten units are 1920 pixels, so the left edge is at 540 - 960 = -420, off the screen; the list
    // doesn't clip it.
    Sprite("Wall", "box", {0, 0, 5}, -1)->transform().localScale = {10, 10, 1};
    // Stands at 540 + 192 = 732; half its width of 192 to the left gives x = 636, and the pivot at
    // its feet gives y = 960.
    SpriteRenderer* hero = Sprite("Hero", "face", {1, 0, 0}, 1);
    hero->sharedMaterial = content->Get<Material>("grey");
    SpriteRenderer* villain = Sprite("Villain", "face", {-1, 0, 2}, 1);  // made later, but farther: drawn first
    villain->flipX = true;
    villain->color = {1, 0, 0, 1};
    // Neither this inactive sprite nor the fully transparent one after it may show up in the list.
    Sprite("Ghost", "box", {0, 0, 0}, 0)->gameObject().SetActive(false);
    Sprite("Faded", "box", {0, 0, 0}, 0)->color.a = 0;
    GameObject* sign = scene().CreateObject("Sign");
    // Two units below the centre: 960 - 2 * 192 = 576. Its size is zero in the list, as it has no
    // rectangle.
    sign->transform().localPosition = {0, -2, 0};
    auto* signText = sign->AddComponent<Text>();  // a world text: a line 0.5 units tall
    signText->text = "OPEN";
    signText->fontSize = 5;
    signText->alignment = TextAlignment::Center;

    GameObject* ui = scene().CreateObject("UI");
    auto* uiCanvas = ui->AddComponent<Canvas>();
    RectTransform* dim = Element("Dim", ui, {0, 0}, {0, 0});
    // Stretched over the whole canvas. With no sprite set, the image is listed as a plain rect.
    dim->anchorMin = {0, 0};
    dim->anchorMax = {1, 1};
    dim->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    // Centred at (540, 960 + 500), so its lower left corner is (540 - 200, 1460 - 100) = (340,
    // 1360).
    RectTransform* balloon = Element("Balloon", ui, {0, 500}, {400, 200});
    balloon->gameObject().AddComponent<Image>()->sprite = content->Get<mw::Sprite>("box");
    // Has no RectTransform of its own and takes the balloon's whole rectangle.
    auto* line = scene().CreateObject("Line", &balloon->gameObject())->AddComponent<Text>();
    line->text = "Hello there";
    line->color = Color::Black();
    line->maxVisibleCharacters = 5;  // a balloon typing its line out
    Element("Badge", ui, {0, 0}, {50, 50})->gameObject().SetActive(false);
    GameObject* popup = scene().CreateObject("Popup");
    popup->AddComponent<Canvas>()->sortingOrder = -1;  // made later, drawn first
    Element("Toast", popup, {0, 0}, {200, 100})->gameObject().AddComponent<Image>()->color = {0, 0, 1, 1};

    // The whole text is compared, so an item too many or out of order fails as surely as a wrong
    // number.
    EXPECT_EQ(Frame(),
              "screen 1080x1920 clear (0.10, 0.10, 0.12, 1.00)\n"
              "world camera Main Camera\n"
              "  sprite Wall box at (-420.00, 0.00) size (1920.00, 1920.00) color (1.00, 1.00, 1.00, 1.00) order -1\n"
              "  text Sign \"OPEN\" at (540.00, 576.00) size (0.00, 0.00) font 96.00 center color (1.00, 1.00, 1.00, 1.00)\n"
              "  sprite Villain face at (252.00, 960.00) size (192.00, 384.00) mirrored color (1.00, 0.00, 0.00, 1.00) order 1\n"
              "  sprite Hero face at (636.00, 960.00) size (192.00, 384.00) color (1.00, 1.00, 1.00, 1.00) order 1 "
              "material greyscale {_Greyscale=0.50}\n"
              "canvas Popup order -1\n"
              "  rect Popup/Toast at (440.00, 910.00) size (200.00, 100.00) color (0.00, 0.00, 1.00, 1.00)\n"
              "canvas UI order 0\n"
              "  rect UI/Dim at (0.00, 0.00) size (1080.00, 1920.00) color (0.00, 0.00, 0.00, 0.50)\n"
              "  sprite UI/Balloon box at (340.00, 1360.00) size (400.00, 200.00) color (1.00, 1.00, 1.00, 1.00)\n"
              "  text UI/Balloon/Line \"Hello\" 5/11 at (340.00, 1360.00) size (400.00, 200.00) font 36.00 topLeft "
              "color (0.00, 0.00, 0.00, 1.00)\n");

    // The hub switches the canvas to its own camera: off, no UI; on, the UI draws through it.
    GameObject* hubCam = scene().CreateObject("Hub Camera");
    // Off from the start, so the canvas has a camera but nothing to draw it with.
    hubCam->AddComponent<Camera>()->SetEnabled(false);
    uiCanvas->renderMode = RenderMode::Camera;
    uiCanvas->worldCamera = hubCam->GetComponent<Camera>();
    EXPECT_EQ(Frame().find("canvas UI"), std::string::npos);
    hubCam->GetComponent<Camera>()->SetEnabled(true);
    // The line break is part of the search: it tells this heading from the overlay's, which ends
    // right after the order.
    EXPECT_NE(Frame().find("canvas UI order 0 camera Hub Camera\n"), std::string::npos);
    // Gone: the canvas draws as an overlay again.
    scene().Destroy(hubCam);
    // Ends the frame in which the camera is destroyed, so that the next one is drawn without it.
    engine.Step();
    EXPECT_NE(Frame().find("canvas UI order 0\n"), std::string::npos);
}

TEST_F(DrawListTest, UiScalesToTheScreenAndFadesWithItsGroup) {
    Screen::SetSize(1920, 1080);
    GameObject* ui = scene().CreateObject("UI");
    ui->AddComponent<Canvas>();
    RectTransform* panel = Element("Panel", ui, {0, 0}, {400, 200});
    // The scale applies to the caption below it as well.
    panel->transform().localScale = {1.5f, 1.5f, 1};  // mid pop-in
    panel->gameObject().AddComponent<Image>();
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto* caption = scene().CreateObject("Caption", &panel->gameObject())->AddComponent<Text>();
    caption->text = "OK";
    caption->color = {1, 1, 1, 0.8f};
    caption->fontSize = 40;

    // The comma makes the step run before the list is fetched. This is a reference to the render
    // system's own list and not a copy, so the values are read before the next step.
    const DrawList& list = (engine.Step(), engine.Get<RenderSystem>()->drawList());
    // The world's layer is there even with nothing in it, so the canvas is layer 1.
    ASSERT_EQ(list.layers.size(), 2u);
    ASSERT_EQ(list.layers[1].items.size(), 2u);
    const DrawItem& image = list.layers[1].items[0];
    const DrawItem& text = list.layers[1].items[1];
    // 0.5625 screen pixels a reference pixel, centred: 400 × 1.5 × 0.5625 = 337.5 wide.
    Rect r = BoundsOf(image.transform, {-image.size.x / 2, -image.size.y / 2, image.size.x, image.size.y});
    // The panel sits in the middle of the 1920x1080 screen, and 168.75 is half of its 337.5
    // pixels.
    EXPECT_NEAR(r.x, 960 - 168.75f, 0.01f);
    EXPECT_NEAR(r.width, 337.5f, 0.01f);
    EXPECT_NEAR(r.y, 540 - 84.375f, 0.01f);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    // The group's alpha multiplies the text's own: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(text.color.a, 0.4f);
    // The item keeps its font size unscaled and leaves the scale to the transform; together they
    // make 33.75 pixels.
    EXPECT_NEAR(text.fontSize * text.transform.AxisScale().y, 40 * 1.5f * 0.5625f, 0.01f);
    // An item carries its whole text and the number of bytes that show, so the visible part has to
    // be cut out.
    EXPECT_EQ(text.text.substr(0, text.visibleBytes), "OK");

    group->alpha = 0;  // a faded-out window leaves nothing to draw
    engine.Step();
    // The canvas keeps its layer; only the items are gone.
    EXPECT_TRUE(engine.Get<RenderSystem>()->drawList().layers[1].items.empty());
}

// A replay steps without drawing; what shows is the last list drawn, then the
// first frame drawn again shows the scene as it is by then.
TEST_F(DrawListTest, FramesWithoutDrawingKeepTheLastListDrawn) {
    SpriteRenderer* hero = Sprite("Hero", "face", {1, 0, 0}, 1);
    const std::string before = Frame();
    engine.SetDrawing(false);
    // Moves the hero from x = 636 to 252 on screen, a change the kept list mustn't show yet.
    hero->transform().localPosition = {-1, 0, 0};
    // Frame still steps the engine here, but the list isn't rebuilt.
    EXPECT_EQ(Frame(), before);
    engine.SetDrawing(true);
    const std::string after = Frame();
    EXPECT_NE(after, before);
    // Makes sure the texts don't differ merely because the hero dropped out of one of them.
    EXPECT_EQ(after.find("Hero") != std::string::npos, before.find("Hero") != std::string::npos);
}

}  // namespace
}  // namespace mw::test
