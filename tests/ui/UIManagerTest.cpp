/*
 * Checks how a UIManager registers itself and what it does with its windows at the first frame.
 * Each test runs on a fresh engine and on content loaded from memory, from which SpawnScene builds
 * a small UI tree. Two window subclasses append their calls to one shared list and then run the
 * real operation, so a test can compare both the order of the calls and the resulting animator
 * state. Spawning alone sets the instance; the window calls need an engine step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "ui/UIManager.h"

namespace mw::test {

// A result window stand-in: records which of its own operations ran.
class UIManagerTestScoreWindow : public Window {
    MW_COMPONENT(UIManagerTestScoreWindow, Window)
public:
    // Static because the windows are created from the template by type name, so a test has no
    // chance to hand each one a pointer. Null means nothing is recorded.
    static inline std::vector<std::string>* calls = nullptr;
    void Hide(bool _useRoutine) override {
        if (calls) calls->push_back(std::string("score.Hide(") + (_useRoutine ? "true" : "false") + ")");
        Window::Hide(_useRoutine);
    }
};

// A HUD that records its Show, to see the order of the start-up calls.
class UIManagerTestHud : public GameplayWindow {
    MW_COMPONENT(UIManagerTestHud, GameplayWindow)
public:
    void Show(bool _useRoutine) override {
        // Writes to the score window's list rather than one of its own, since only a common list
        // shows which window was called first.
        if (UIManagerTestScoreWindow::calls)
            UIManagerTestScoreWindow::calls->push_back(std::string("hud.Show(") + (_useRoutine ? "true" : "false") + ")");
        GameplayWindow::Show(_useRoutine);
    }
};

MW_DEFINE_COMPONENT(UIManagerTestScoreWindow) {}
MW_DEFINE_COMPONENT(UIManagerTestHud) {}

namespace {

const char* kUi = R"({"template": "ui", "root": {
  "name": "UI",
  "components": [{"type": "Canvas"},
                 {"type": "UIManager", "gameplayWindow": "HUD", "fadeWindow": "Fade", "scoreWindow": "Score"}],
  "children": [
    {"name": "HUD", "components": [{"type": "Animator", "controller": "ui/shown"},
                                   {"type": "UIManagerTestHud", "anmtrWindow": "HUD"}]},
    {"name": "Fade", "components": [{"type": "Animator", "controller": "ui/shown"},
                                    {"type": "FadeWindow", "anmtrWindow": "Fade"}]},
    {"name": "Score", "components": [{"type": "Animator", "controller": "ui/shown"},
                                     {"type": "UIManagerTestScoreWindow", "anmtrWindow": "Score"}]}]}})";

class UIManagerTest : public ::testing::Test {
protected:
    UIManagerTest() : engine(EngineConfig{.frameTime = 0.1f}) {}

    void SetUp() override {
        // The instance is static and outlives a test, so one left by an earlier test must not be
        // taken for this test's own.
        UIManager::instance = nullptr;
        UIManagerTestScoreWindow::calls = &calls;
        MemoryFiles files;
        // isShown starts as true, so a Hide shows up as a change while a Show does not. A test of
        // Show has to set it to false first.
        files.Add("content/ui.json", R"({"records": [{"type": "AnimatorController", "id": "ui/shown",
          "parameters": [{"name": "isShown", "kind": "bool", "default": true}], "layers": [{"states": [{"name": "Idle"}]}]}]})");
        files.Add("content/root.json", kUi);
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
    }
    // The list is a member of the fixture and goes away with it; the static pointer must not
    // outlive it.
    void TearDown() override { UIManagerTestScoreWindow::calls = nullptr; }

    GameObject* SpawnScene() { return Instantiate(*content->FindTemplate("ui")); }
    bool Shown(GameObject* ui, const char* child) { return ui->Find(child)->GetComponent<Animator>()->GetBool("isShown"); }

    // Declared first and so destroyed last, after the content and the call list.
    Engine engine;
    std::unique_ptr<Content> content;
    std::vector<std::string> calls;
};

TEST_F(UIManagerTest, RegistersWhenCreatedAndTheLastOneWins) {
    GameObject* first = SpawnScene();
    ASSERT_TRUE(first);
    UIManager* a = first->GetComponent<UIManager>();
    EXPECT_EQ(UIManager::instance.get(), a);
    EXPECT_EQ(a->canvas(), first->GetComponent<Canvas>());
    EXPECT_EQ(a->fadeWindow.get(), first->Find("Fade")->GetComponent<FadeWindow>());

    GameObject* second = SpawnScene();
    EXPECT_EQ(UIManager::instance.get(), second->GetComponent<UIManager>());
    engine.scene().Destroy(second);
    // The check comes after a step, which lets the destruction take effect. The first UI still
    // exists, yet the instance does not fall back to it.
    engine.Step();
    EXPECT_FALSE(UIManager::instance);  // a destroyed root reads empty, never dangles
}

TEST_F(UIManagerTest, BeforeTheFirstFrameShowsTheHudThenHidesTheResultWindow) {
    GameObject* ui = SpawnScene();
    ui->Find("HUD")->GetComponent<Animator>()->SetBool("isShown", false);
    EXPECT_TRUE(calls.empty());
    engine.Step();
    EXPECT_TRUE(Shown(ui, "HUD"));
    EXPECT_FALSE(Shown(ui, "Score"));
    EXPECT_TRUE(Shown(ui, "Fade"));  // the cover is left to the story
    EXPECT_EQ(calls, (std::vector<std::string>{"hud.Show(true)", "score.Hide(true)"}));  // the windows' own operations
    EXPECT_FALSE(ui->Find("HUD")->GetComponent<GameplayWindow>()->ieShow.IsNone());
    engine.RunFrames(3);
    // Still the two calls of the first step: the start-up sequence does not repeat on later
    // frames.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UIManagerTest, MissingWindowsAreSkipped) {
    // An object with neither canvas nor window names must get through its first frames and still
    // register.
    GameObject* o = engine.scene().CreateObject("bare");
    o->AddComponent<UIManager>();
    engine.RunFrames(2);
    EXPECT_EQ(UIManager::instance.get(), o->GetComponent<UIManager>());
    EXPECT_EQ(UIManager::instance->canvas(), nullptr);
}

}  // namespace
}  // namespace mw::test
