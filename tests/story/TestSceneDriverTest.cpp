// The designers' preview scene: the real fade window and HUD from the real
// content loader, a driver object with the hub's camera states, and keys
// pressed through an input script. Frames of a quarter second.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "story/TestScript.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// Both windows share the ui/shown controller, whose isShown flag is what Shown() reads. The
// hub/camera states have no transitions between them, so the camera is expected to stay in a state
// until code plays another by name.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "hub/camera",
   "layers": [{"states": [{"name": "Idle"}, {"name": "ANM_CameraSteady"}, {"name": "ANM_CameraSteadyWithChara"},
                          {"name": "ANM_CameraZoomDeadEye"}, {"name": "ANM_CameraDeadEyeReplace"}]}]},
  {"type": "TempLevel", "id": "icons/level1"}]})";

// References such as UI/Fade are object paths from the root, the same form root->Find takes. The
// fade window starts with middleTime 0.5, while the first test expects 2, so that check passes
// only once the driver has changed it.
const char* kScene = R"({"template": "preview", "root": {"name": "Preview", "children": [
  {"name": "Main Camera", "components": [{"type": "Camera", "isMain": true}]},
  {"name": "UI",
   "components": [{"type": "Canvas"}, {"type": "UIManager", "fadeWindow": "UI/Fade", "gameplayWindow": "UI/Hud"}],
   "children": [
    {"name": "Hud", "components": [{"type": "Animator", "controller": "ui/shown"},
                                   {"type": "GameplayWindow", "anmtrWindow": "UI/Hud"}]},
    {"name": "Fade",
     "components": [{"type": "Animator", "controller": "ui/shown"}, {"type": "Image", "color": [1, 1, 1, 0]},
                    {"type": "FadeWindow", "anmtrWindow": "UI/Fade", "image": "UI/Fade", "fadeTime": 1,
                     "middleTime": 0.5, "fadeText": "UI/Fade/Line"}],
     "children": [{"name": "Line", "components": [{"type": "Text"}]}]}]},
  {"name": "Driver", "components": [{"type": "Animator", "controller": "hub/camera"},
                                    {"type": "TestScript", "levelIcons": ["icons/level1"]}]}]}})";

class Preview {
public:
    // The engine is built before the body runs, so it exists when the scene is instantiated. The
    // static UIManager pointer is cleared first, so nothing left by an earlier test is seen while
    // this scene comes up.
    Preview() : engine(EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 0.25f, .maxFrameTime = 1}) {
        UIManager::instance = nullptr;
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/preview.json", kScene);
        auto loaded = Content::Load(files, "content");
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        // ASSERT macros can't be used in a constructor, so a failed load returns early and leaves
        // fade null. Each test therefore checks fade before it touches anything else.
        if (!loaded.ok()) return;
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("preview"));
        fade = root->Find("UI/Fade")->GetComponent<FadeWindow>();
        camera = root->Find("Driver")->GetComponent<Animator>();
    }
    // The body runs before the members are destroyed, so the static pointer is already null when
    // the engine and content go.
    ~Preview() { UIManager::instance = nullptr; }

    // Press("k") plays the script "@1 key k\n" and steps one frame, so the caller sees the state
    // after that frame. A failed ASSERT here leaves only Press, and the calling test goes on.
    void Press(const char* key) {
        auto s = ParseInputScript(std::string("@1 key ") + key + "\n");
        ASSERT_TRUE(s.ok()) << s.error().ToString();
        engine.Get<InputSystem>()->Play(std::move(*s));
        engine.Step();
    }
    bool Shown(const char* path) const { return root->Find(path)->GetComponent<Animator>()->GetBool("isShown"); }
    std::string state() const { return camera->GetCurrentStateName(); }
    Text& line() const { return *fade->fadeText.get(); }

    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    FadeWindow* fade = nullptr;
    Animator* camera = nullptr;
};

TEST(TestSceneDriverTest, OpensWithMeanwhileThenZoomsOnDeadEye) {
    Preview p;
    ASSERT_NE(p.fade, nullptr);
    p.engine.Step();  // the driver waits its frame, then hides the HUD and fades
    EXPECT_FALSE(p.Shown("UI/Hud"));
    EXPECT_TRUE(p.Shown("UI/Fade"));
    EXPECT_TRUE(p.fade->fadeColor() == Color::Black());
    EXPECT_FLOAT_EQ(p.fade->middleTime, 2);
    EXPECT_EQ(p.line().text, "Meanwhile...");
    EXPECT_TRUE(p.line().color == Color::White());
    EXPECT_EQ(p.state(), "Idle");

    // The window's flag drops before its end action runs, which is why the camera is checked
    // twice: still Idle here, zoomed once endAction has emptied.
    ASSERT_TRUE(p.engine.RunUntil([&] { return !p.Shown("UI/Fade"); }, 20));
    EXPECT_EQ(p.state(), "Idle");  // only once the fade is over
    ASSERT_TRUE(p.engine.RunUntil([&] { return !p.fade->endAction; }, 10));
    EXPECT_EQ(p.state(), "ANM_CameraZoomDeadEye");
}

TEST(TestSceneDriverTest, KeysKAndLPlayTheSteadyAndReplaceSequencesBehindFades) {
    Preview p;
    ASSERT_NE(p.fade, nullptr);
    p.engine.Step();
    // Lets the opening fade finish first, so no earlier end action is pending and the camera rests
    // in ANM_CameraZoomDeadEye when the key is pressed.
    ASSERT_TRUE(p.engine.RunUntil([&] { return !p.fade->endAction; }, 30));

    // "k": the text alone changes (its colour stays); the steady camera comes at mid-fade.
    p.line().color = Color{1, 0, 0, 1};
    p.Press("k");
    EXPECT_EQ(p.line().text, "The player completes level 5.");
    EXPECT_TRUE(p.line().color == (Color{1, 0, 0, 1}));
    EXPECT_TRUE(p.Shown("UI/Fade"));
    EXPECT_EQ(p.state(), "ANM_CameraZoomDeadEye");
    // An empty midAction is the sign that the middle of the fade has passed and its callback has
    // been used.
    ASSERT_TRUE(p.engine.RunUntil([&] { return !p.fade->midAction; }, 10));
    EXPECT_EQ(p.state(), "ANM_CameraSteadyWithChara");
    ASSERT_TRUE(p.engine.RunUntil([&] { return !p.Shown("UI/Fade"); }, 20));
    // Four frames of 0.25 make one second, the scene's fadeTime, after which the line has been
    // cleared.
    p.engine.RunFrames(4);
    EXPECT_EQ(p.line().text, "");

    // "l": "Meanwhile...", and the replace sequence only once the fade has ended.
    p.Press("l");
    EXPECT_EQ(p.line().text, "Meanwhile...");
    EXPECT_TRUE(p.Shown("UI/Fade"));
    ASSERT_TRUE(p.engine.RunUntil([&] { return !p.Shown("UI/Fade"); }, 20));
    EXPECT_EQ(p.state(), "ANM_CameraSteadyWithChara");
    // Unlike "k", the camera has kept its steady state through the whole fade; only the end action
    // moves it.
    ASSERT_TRUE(p.engine.RunUntil([&] { return !p.fade->endAction; }, 10));
    EXPECT_EQ(p.state(), "ANM_CameraDeadEyeReplace");
}

}  // namespace
}  // namespace mw::test
