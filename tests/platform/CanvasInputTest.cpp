/*
 * Checks how pointer presses find their way through canvases, images and buttons to the objects
 * behind them, and how buttons and sliders report to their listeners. The fixture owns an Engine,
 * builds canvases and images in its scene, then either raycasts directly or plays a scripted tap
 * and runs frames so that the whole input path is exercised. Other tests load JSON content from
 * memory, to see that calls written in it run on a click and that faulty ones are refused with an
 * exact location. Screen size is shared static state, so the fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Slider.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "tests/support/Probe.h"

namespace mw::test {

// Counts the pointer events its object receives.
class CanvasPressCounter : public Component {
    MW_COMPONENT(CanvasPressCounter, Component)
public:
    // Totals for the whole life of the component. Nothing resets them, so a test with several taps
    // compares running sums.
    int downs = 0, ups = 0, clicks = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerUp(const PointerEventData&) override { ++ups; }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};
MW_DEFINE_COMPONENT(CanvasPressCounter) {}

namespace {

// gtest builds a new fixture for each test, so objects and canvases from one test are not in the
// scene of the next.
class CanvasInputTest : public ::testing::Test {
protected:
    // The size set through Screen outlives the fixture's engine. Without this, a test that changes
    // it would alter the tap scaling of the tests that run later in the same process.
    void TearDown() override { Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }

    Canvas* MakeCanvas(const char* name, int sortingOrder) {
        auto* c = engine.scene().CreateObject(name)->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // An image of `size` centred at a point of the reference area.
    Image* MakeImage(const char* name, GameObject* parent, Vec2 center, Vec2 size, bool raycast = true) {
        GameObject* o = engine.scene().CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        // Callers give a point of the reference area, while anchoredPosition is an offset from its
        // middle, {540, 960}. A centre of {200, 200} therefore becomes {-340, -760}. This holds
        // for images placed directly under a canvas, as all callers do.
        rt->anchoredPosition = center - Vec2{540, 960};
        rt->sizeDelta = size;
        auto* img = o->AddComponent<Image>();
        img->raycastTarget = raycast;
        return img;
    }
    // Reduces a raycast to the object hit, with null for a miss, so that a test can compare both
    // outcomes in one line.
    GameObject* HitAt(Vec2 screen) {
        PointerHit hit;
        return RaycastAll(screen, hit) ? hit.object : nullptr;
    }
    // Plays one tap through the input system and runs enough frames for press and release to be
    // handled before it returns. The point is in reference coordinates and loses any fraction,
    // since the script text takes whole numbers.
    void Tap(Vec2 at, int frames = 3) {
        auto script = ParseInputScript("@1 tap " + std::to_string(static_cast<int>(at.x)) + " " +
                                       std::to_string(static_cast<int>(at.y)));
        // A fatal assertion leaves only this helper, not the calling test, which goes on to its
        // own checks without a tap having happened.
        ASSERT_TRUE(script.ok()) << script.error().ToString();
        engine.Get<InputSystem>()->Play(std::move(*script));
        engine.RunFrames(frames);
    }

    Engine engine;
};

TEST_F(CanvasInputTest, TheTopMostElementThatTakesPressesIsHit) {
    GameObject* cam = engine.scene().CreateObject("Camera");
    cam->AddComponent<Camera>();
    Canvas* hud = MakeCanvas("HUD", 0);
    // Covers x 0 to 1080 and y 0 to 1920, so any point of the reference area that nothing else
    // takes falls to this image.
    Image* back = MakeImage("Back", &hud->gameObject(), {540, 960}, {1080, 1920});
    Image* front = MakeImage("Front", &hud->gameObject(), {540, 960}, {200, 200}, false);
    const Vec2 centre{540, 960};
    EXPECT_EQ(HitAt(centre), &back->gameObject());  // the front one lets presses through
    front->raycastTarget = true;
    EXPECT_EQ(HitAt(centre), &front->gameObject());
    front->gameObject().SetActive(false);
    EXPECT_EQ(HitAt(centre), &back->gameObject());
    EXPECT_EQ(HitAt({1500, 960}), nullptr);  // off the canvas's elements

    // A press on a button's picture is a press on the button.
    Image* button = MakeImage("Button", &hud->gameObject(), {200, 200}, {300, 100});
    button->gameObject().AddComponent<Button>();
    GameObject* icon = engine.scene().CreateObject("Icon", &button->gameObject());
    icon->AddComponent<Image>();  // no RectTransform: fills the button
    // The button spans x 50 to 350 and y 150 to 250, so this point is inside it and inside the
    // icon that fills it. The hit names the button, not the icon drawn over it.
    EXPECT_EQ(HitAt({100, 180}), &button->gameObject());

    // A canvas of higher sorting order lies over; a group can let presses through it.
    Canvas* popup = MakeCanvas("Popup", 5);
    Image* panel = MakeImage("Panel", &popup->gameObject(), {540, 960}, {400, 400});
    PointerHit hit;
    ASSERT_TRUE(RaycastAll(centre, hit));
    EXPECT_EQ(hit.object, &panel->gameObject());
    EXPECT_EQ(hit.layer, 105);
    panel->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(HitAt(centre), &back->gameObject());

    // Through a camera that is switched off the canvas takes no presses.
    panel->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
    GameObject* hubCam = engine.scene().CreateObject("HubCamera");
    popup->renderMode = RenderMode::Camera;
    popup->worldCamera = hubCam->AddComponent<Camera>();
    // Checked while the camera is still active, to show that the change of render mode alone keeps
    // the panel pressable. The miss that follows is then due to the camera being switched off.
    EXPECT_EQ(HitAt(centre), &panel->gameObject());
    hubCam->SetActive(false);
    EXPECT_EQ(HitAt(centre), &back->gameObject());
    hud->SetEnabled(false);
    EXPECT_EQ(HitAt(centre), nullptr);
}

TEST_F(CanvasInputTest, AnImageThatTakesPressesShieldsTheSceneUnderIt) {
    Screen::SetSize(1920, 1080);  // taps are scaled to the real screen like real input
    GameObject* cam = engine.scene().CreateObject("Camera");
    // Set back from the origin, where the door stands, so that the door's collider lies under the
    // middle of the screen, just where the cover is.
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<Camera>();
    GameObject* door = engine.scene().CreateObject("Door");
    door->AddComponent<BoxCollider2D>()->size = {4, 4};
    auto* doorPresses = door->AddComponent<CanvasPressCounter>();
    Canvas* hud = MakeCanvas("HUD", 0);
    Image* cover = MakeImage("Cover", &hud->gameObject(), {540, 960}, {200, 200});
    auto* coverPresses = cover->gameObject().AddComponent<CanvasPressCounter>();

    Tap({540, 960});
    EXPECT_EQ(coverPresses->clicks, 1);
    EXPECT_EQ(doorPresses->downs, 0);
    // Same tap, with only this flag changed. The door now gets the click, and the cover's count of
    // 1 is still the one from the first tap.
    cover->raycastTarget = false;
    Tap({540, 960});
    EXPECT_EQ(doorPresses->clicks, 1);
    EXPECT_EQ(coverPresses->downs, 1);
}

TEST_F(CanvasInputTest, ClickListenersComeAndGoAtRunTime) {
    Canvas* hud = MakeCanvas("HUD", 0);
    Image* img = MakeImage("Ok", &hud->gameObject(), {540, 960}, {300, 120});
    auto* button = img->gameObject().AddComponent<Button>();
    std::vector<std::string> log;
    // Declared ahead of the listeners because these capture them by reference and read them only
    // when a click runs, by which time AddListener has returned the ids.
    ListenerId idB = 0, idD = 0;
    bool addedE = false;
    ListenerId idA = button->onClick.AddListener([&] { log.push_back("a"); });
    idB = button->onClick.AddListener([&] {
        log.push_back("b");
        EXPECT_TRUE(button->onClick.RemoveListener(idB));  // itself, while it runs
    });
    button->onClick.AddListener([&] {
        log.push_back("c");
        button->onClick.RemoveListener(idD);  // a later one: it does not run in this click
        if (!addedE) button->onClick.AddListener([&] { log.push_back("e"); });  // from the next click on
        addedE = true;
    });
    idD = button->onClick.AddListener([&] { log.push_back("d"); });

    Tap({540, 960});
    // In the first click b removes itself without c being skipped, c removes d before its turn,
    // and e is added too late to run.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    log.clear();
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "e"}));
    // The listeners left are a, c and e. The addedE flag keeps c from adding another e on the
    // second click, which would make this 4.
    EXPECT_EQ(button->onClick.listenerCount(), 3u);

    EXPECT_TRUE(button->onClick.RemoveListener(idA));
    // Removing an id that is already gone is harmless and reports false.
    EXPECT_FALSE(button->onClick.RemoveListener(idA));
    button->onClick.RemoveAllListeners();
    log.clear();
    Tap({540, 960});
    EXPECT_TRUE(log.empty());
    button->onClick.AddListener([&] { log.push_back("again"); });
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"again"}));

    // Not interactable, by itself or through a group above: no click.
    log.clear();
    button->interactable = false;
    Tap({540, 960});
    // Restored before the group is switched off, so that each of the two taps is blocked by one
    // cause only. It also means the disabled tint checked at the end comes from the group.
    button->interactable = true;
    hud->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    Tap({540, 960});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(img->tint, button->disabledColor);  // shown switched off
}

// Seven has no position, so its 100 by 100 area sits in the middle, where the test taps. Paths
// such as "Meter/Fill" start at the template's root, even when written on Meter itself. Meter's
// value is deliberately listed before its range.
const char* kHud = R"({"template": "hud", "root": {"name": "HUD",
  "components": [{"type": "Canvas"}, {"type": "Probe"}],
  "children": [
    {"name": "Keypad", "components": [{"type": "Probe"}]},
    {"name": "Seven", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Keypad", "component": "Probe", "op": "Say", "argument": 7},
                                     {"target": "", "component": "Probe", "op": "Ping"}]}]},
    {"name": "Meter", "components": [
      {"type": "Slider", "value": 50, "minValue": 0, "maxValue": 10, "fillRect": "Meter/Fill"}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]}
  ]}})";

TEST_F(CanvasInputTest, ContentCallsRunOnClickBeforeRunTimeListeners) {
    MemoryFiles files;
    files.Add("content/hud.json", kHud);
    auto content = Content::Load(files, "content");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    GameObject* hud = Instantiate(*(*content)->FindTemplate("hud"));
    ASSERT_TRUE(hud);
    auto* keypad = hud->Find("Keypad")->GetComponent<Probe>();
    auto* root = hud->GetComponent<Probe>();
    hud->Find("Seven")->GetComponent<Button>()->onClick.AddListener([&] { keypad->received.push_back(100); });

    Tap({540, 960});
    // The 7 from the content's Say call comes before the 100 pushed by the listener added in code.
    // The -1 on the root is what its Probe records for Ping, which carries no argument.
    EXPECT_EQ(keypad->received, (std::vector<int>{7, 100}));
    EXPECT_EQ(root->received, (std::vector<int>{-1}));

    // A value written before its range is kept inside it.
    auto* meter = hud->Find("Meter")->GetComponent<Slider>();
    // The 50 in the content ends up as 10, the maximum, so the fill reaches (10 - 0) / (10 - 0) =
    // 1 of the width.
    EXPECT_FLOAT_EQ(meter->value(), 10);
    EXPECT_FLOAT_EQ(hud->Find("Meter/Fill")->GetComponent<RectTransform>()->anchorMax.x, 1);
}

// One faulty onClick entry and the error it must give. The name becomes part of the test's name,
// so it must be unique and made of letters and digits. The message is only a fragment of the full
// text, while the location must match exactly.
struct BadCall {
    const char* name;
    const char* call;
    const char* where;
    const char* message;
};

// Needs no engine, as the calls are checked while content loads, before anything is instantiated.
class CanvasBadCallTest : public ::testing::TestWithParam<BadCall> {};

TEST_P(CanvasBadCallTest, IsALoadError) {
    const BadCall& c = GetParam();
    MemoryFiles files;
    // The Button is the second component, hence the "/root/components/1/onClick/0" in every
    // expected location. Putting a component before it would shift them all.
    files.Add("content/hud.json", std::string(R"({"template": "hud", "root": {"name": "HUD", "components": [
        {"type": "Probe"}, {"type": "Button", "onClick": [)") + c.call + "]}]}}");
    auto content = Content::Load(files, "content");
    // Fatal, because the lines below read the error, which exists only when loading failed.
    ASSERT_FALSE(content.ok()) << c.name;
    EXPECT_EQ(content.error().file, "content/hud.json");
    EXPECT_EQ(content.error().where, c.where);
    EXPECT_NE(content.error().message.find(c.message), std::string::npos) << content.error().ToString();
}

// Each location points at the key at fault. A missing argument has no key to point at, so that
// case names the call itself.
INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasBadCallTest,
    ::testing::Values(
        BadCall{"UnknownOperation", R"({"target": "", "component": "Probe", "op": "Dance"})",
                "/root/components/1/onClick/0/op", "Probe has no operation 'Dance'"},
        BadCall{"ComponentNotOnTarget", R"({"target": "", "component": "Slider", "op": "Press"})",
                "/root/components/1/onClick/0/component", "has no Slider"},
        BadCall{"MissingTarget", R"({"target": "Nobody", "component": "Probe", "op": "Ping"})",
                "/root/components/1/onClick/0/target", "no object at path 'Nobody'"},
        BadCall{"ArgumentMissing", R"({"target": "", "component": "Probe", "op": "Say"})",
                "/root/components/1/onClick/0", "needs an \"argument\""},
        BadCall{"ArgumentOfTheWrongKind", R"({"target": "", "component": "Probe", "op": "Say", "argument": "seven"})",
                "/root/components/1/onClick/0/argument", "expected a whole number"},
        BadCall{"ArgumentNotTaken", R"({"target": "", "component": "Probe", "op": "Ping", "argument": 1})",
                "/root/components/1/onClick/0/argument", "takes no argument"}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

TEST_F(CanvasInputTest, ASliderKeepsItsValueInItsRange) {
    auto* slider = engine.scene().CreateObject("Slider")->AddComponent<Slider>();
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Clamped to 10 before listeners hear of it, so they get 10 and not 15. The second 15 clamps
    // to the value already held.
    slider->SetValue(15);
    slider->SetValue(15);  // unchanged: no call
    slider->SetValue(-3);
    slider->wholeNumbers = true;
    // Rounded to the nearest whole number, 4, not cut down to 3. Over the range 0 to 10 that gives
    // the normalized 0.4 checked below.
    slider->SetValue(3.6f);
    EXPECT_EQ(seen, (std::vector<float>{10, 0, 4}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
    // Animations drive it through the same rule.
    slider->GetType().FindProperty("value")->set(*slider, 99);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

}  // namespace
}  // namespace mw::test
