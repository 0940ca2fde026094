// The result window and the ways out of a level: the real level loader, the
// real fade window and a real SQLite store, at frames of a quarter second.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "feedback/RatingManager.h"
#include "platform/canvas/Canvas.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/LocalReviewService.h"
#include "platform/services/MemoryEventLog.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/PoliceDepartment.h"
#include "story/SaveManager.h"
#include "story/ScoreWindow.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// Builds a small game in memory from JSON and drives it out of a level: Level::EndAnimation opens
// the result, a press on its button starts the fade, and the level loader swaps its child behind
// the cover. Game holds the store, event log, review service, engine and content of one scenario,
// so the tests make a new one per case. Its helpers step quarter-second frames and read animator
// flags, active flags, logged events and the saved number. RunToSwap stops at the frame of the
// swap, where the look of the fade is recorded.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "ui/hands",
   "parameters": [{"name": "isShown", "kind": "bool"}, {"name": "isRight", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "hub/camera",
   "layers": [{"states": [{"name": "Idle"}, {"name": "ANM_CameraSteady"}, {"name": "ANM_CameraSteadyWithChara"},
                          {"name": "ANM_CameraZoomDeadEye"}, {"name": "ANM_CameraDeadEyeReplace"}]}]},
  {"type": "ScriptableLevel", "id": "beat/plain"},
  {"type": "ScriptableLevel", "id": "beat/pd", "goesToPD": true, "showCurrencyCounter": false}]})";

// Level 1 of every cycle leads to the hub and shows no money counter.
const char* kLevels = R"({"template": "level0", "root": {"name": "Level0",
    "components": [{"type": "Level", "rootScriptableLevel": "beat/plain"}]}})";
// The saved number picks the template by its remainder over the three root levels, so 4 lands
// here: 4 % 3 = 1. Its record sends a win to the hub and turns the money counter off.
const char* kLevel1 = R"({"template": "level1", "root": {"name": "Level1",
    "components": [{"type": "Level", "rootScriptableLevel": "beat/pd"}]}})";
// Reached with saved numbers such as 2 and 5. It has the plain record, so a transition text can
// lead here or on to level0 without the hub.
const char* kLevel2 = R"({"template": "level2", "root": {"name": "Level2",
    "components": [{"type": "Level", "rootScriptableLevel": "beat/plain"}]}})";
// PDCamera is a camera of the hub's own, separate from the game's Main Camera, so a test can tell
// whether the canvas was switched over.
const char* kHub = R"({"template": "hub", "root": {"name": "Hub",
    "components": [{"type": "Animator", "controller": "hub/camera"}, {"type": "PoliceDepartment", "PDCamera": "Camera"}],
    "children": [{"name": "Camera", "components": [{"type": "Camera"}]}]}})";

// Some start values differ on purpose from what a transition writes: the hold is 0.5 s while the
// cases expect 0 or 3, and the fade's line is red while they expect white. A transition that
// forgot to set them would show up.
const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Rating", "components": [{"type": "RatingManager"}]},
  {"name": "UI",
   "components": [{"type": "Canvas", "renderMode": "camera", "worldCamera": "Main Camera"},
                  {"type": "UIManager", "fadeWindow": "UI/Fade", "scoreWindow": "UI/Score",
                   "normalCurrencyCounter": "UI/Money"}],
   "children": [
    {"name": "Fade",
     "components": [{"type": "Animator", "controller": "ui/shown"}, {"type": "Image", "color": [1, 1, 1, 0]},
                    {"type": "FadeWindow", "anmtrWindow": "UI/Fade", "image": "UI/Fade", "fadeTime": 1,
                     "middleTime": 0.5, "fadeText": "UI/Fade/Line"}],
     "children": [{"name": "Line", "components": [{"type": "Text", "color": [1, 0, 0, 1]}]}]},
    {"name": "Score",
     "components": [{"type": "Animator", "controller": "ui/shown"},
                    {"type": "ScoreWindow", "anmtrWindow": "UI/Score", "startDelay": 0.5,
                     "anmtrHands": "UI/Score/Hands", "btnNext": "UI/Score/Next", "anmtrNiceJob": "UI/Score/NiceJob",
                     "goodGradient": "UI/Score/Good", "badGradient": "UI/Score/Bad", "anmtrFail": "UI/Score/Fail",
                     "confetti": "UI/Score/Confetti"}],
     "children": [
      {"name": "Good"}, {"name": "Bad"}, {"name": "Confetti"},
      {"name": "Hands", "components": [{"type": "Animator", "controller": "ui/hands"}]},
      {"name": "NiceJob", "components": [{"type": "Animator", "controller": "ui/shown"}]},
      {"name": "Fail", "components": [{"type": "Animator", "controller": "ui/shown"}]},
      {"name": "Next", "components": [{"type": "Button"}, {"type": "Animator", "controller": "ui/shown"}],
       "children": [{"name": "Caption", "components": [{"type": "Text", "text": "Caption"}]}]}]},
    {"name": "Money",
     "components": [{"type": "Animator", "controller": "ui/shown"},
                    {"type": "CurrencyCounter", "anmtrWindow": "UI/Money", "txtCurrency": "UI/Money/Amount"}],
     "children": [{"name": "Amount", "components": [{"type": "Text"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level0", "level1", "level2"],
                                     "policeDepartment": "hub"}]}]}})";

// Counts review requests and lets the local backend complete them.
class ScoreWindowReviewSpy final : public ReviewService {
public:
    // The count goes up per request, before the local backend answers, so it does not depend on
    // how the flow ends.
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
        ++requests;
        return local.RequestReviewFlow();
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
        return local.LaunchReviewFlow(info);
    }
    // Passed on so that the local backend gets its frames and can move its operations forward.
    void OnFrame() override { local.OnFrame(); }

    LocalReviewService local;
    int requests = 0;
};

// The whole game around one result: a fresh store holding `savedLevel`.
class Game {
public:
    // With a fixed frame of 0.25 s, delays turn into whole frame counts: 0.5 s is two frames and
    // 1.5 s is six.
    explicit Game(int savedLevel) : engine(EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 0.25f, .maxFrameTime = 1}) {
        // These pointers are static and outlast a Game. They are cleared first so that the scene
        // built below registers its own objects instead of meeting those of the previous case.
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        PoliceDepartment::instance = nullptr;
        RatingManager::Instance = nullptr;
        // Both services are set before the first step, because the first level loads in that step
        // and its level_start must reach this log.
        EventLog::Set(&events);
        ReviewService::Set(&review);
        // Must come before the first step, which reads the saved number to choose the level. It
        // writes to the fresh store that the temp member has set up by now.
        SaveManager::SaveCurrentLevel(savedLevel);

        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/level0.json", kLevels);
        files.Add("content/level1.json", kLevel1);
        files.Add("content/level2.json", kLevel2);
        files.Add("content/hub.json", kHub);
        files.Add("content/game.json", kGame);
        auto loaded = Content::Load(files, "content");
        // A constructor cannot use the ASSERT macros, since they return a value-less result from a
        // void function, so the failure is recorded here and the next line leaves the setup.
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        if (!loaded.ok()) return;
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        fade = root->Find("UI/Fade")->GetComponent<FadeWindow>();
        score = root->Find("UI/Score")->GetComponent<ScoreWindow>();
        engine.Step();  // start: the result window hides, the level of the saved number loads
        Level::instance = LevelManager::instance->currentLevel;  // as the level's StartLevel would
    }
    ~Game() {
        // The log and the review service are members about to be destroyed, so the global pointers
        // let go of them before the engine and the rest are torn down.
        EventLog::Set(nullptr);
        ReviewService::Set(nullptr);
    }

    GameObject* Obj(const char* path) const { return root->Find(path); }
    // Reads the flag the game code set on the animator, not what is drawn. The test controllers
    // have no transitions, so the flag changes in the very frame the code sets it.
    bool Shown(const char* path) const { return Obj(path)->GetComponent<Animator>()->GetBool("isShown"); }
    // Uses the object's own flag, so a hidden parent does not make a child count as inactive.
    bool Active(const char* path) const { return Obj(path)->activeSelf(); }
    Button* button() const { return score->btnNext.get(); }
    std::string caption() const { return Obj("UI/Score/Next/Caption")->GetComponent<Text>()->text; }

    // The level loader's live child (the one not on its way out).
    GameObject* Loaded() const {
        // During a swap the old level can still be a child while it waits to be destroyed. The
        // search runs from the newest child back and skips such ones; with no live child the
        // result is null.
        GameObject* levels = Obj("Levels");
        for (size_t i = levels->childCount(); i-- > 0;)
            if (!levels->child(i)->IsDestroyPending()) return levels->child(i);
        return nullptr;
    }

    void ShowResultAndWaitForButton(int success) {
        // Acts on Level::instance, so after a level change the caller must point that at the new
        // level first. A failed ASSERT here leaves just this helper, which is why the table test
        // checks HasFatalFailure after its step.
        Level::instance->EndAnimation(success);
        ASSERT_TRUE(engine.RunUntil([&] { return Shown("UI/Score/Next"); }, 40));
    }

    int Count(const std::string& kind, int level) const {
        int n = 0;
        // Matches the text of the log lines. The closing quote belongs to the pattern, so level 4
        // does not also count a line named 40.
        for (const std::string& l : events.lines())
            if (l.find("\"kind\":\"" + kind + "\"") != std::string::npos &&
                l.find("\"name\":\"" + std::to_string(level) + "\"") != std::string::npos)
                ++n;
        return n;
    }

    // Members are destroyed in reverse order, so the store, the log and the review service outlive
    // the engine, and they are ready before the constructor's body uses them.
    TempStore temp;
    MemoryEventLog events;
    ScoreWindowReviewSpy review;
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    FadeWindow* fade = nullptr;
    ScoreWindow* score = nullptr;
};

// What the screen showed when the fade's cover swapped the level.
struct Swap {
    Color colour;
    // Stays at -1, with an empty loaded name, when no swap came within the frame limit, so the
    // comparisons in the test fail instead of passing by chance.
    float hold = -1;
    std::string text;
    Color textColour;
    std::string loaded;
};

// Runs frames until the level loader's child changes, noting the fade then.
Swap RunToSwap(Game& g) {
    Swap s;
    GameObject* before = g.Loaded();
    // Compares pointers, not names, so a retry that loads the same level again still counts as a
    // swap. The limit of 60 frames is 15 s, well over the longest hold of 3 s used here.
    for (int i = 0; i < 60 && g.Loaded() == before; ++i) g.engine.Step();
    if (g.Loaded() == before) return s;
    s.colour = g.fade->fadeColor();
    s.hold = g.fade->middleTime;
    s.text = g.fade->fadeText->text;
    s.textColour = g.fade->fadeText->color;
    s.loaded = g.Loaded()->name;
    return s;
}

TEST(ScoreWindowTest, WhichWayTheGameGoesAfterALevel) {
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    struct Case {
        const char* name;
        int savedBefore;
        std::function<void(Game&)> leave;
        int saved;  // from the click (or the call) on, before the fade begins
        Color colour;
        float hold;
        std::string text;
        std::string loaded;
    };
    // Traced for the third case: 2 starts in Level2, the transition text saves 3 and loads Level0,
    // and losing there keeps 3 and loads Level0 anew. The last case starts in the level that leads
    // to the hub, yet its transition text goes straight on to 5 and Level2.
    const Case cases[] = {
        {"wonNext", 3,
         [](Game& g) {
             g.ShowResultAndWaitForButton(1);
             EXPECT_EQ(g.caption(), "NEXT");
             g.button()->Press();
         },
         4, white, 0, "", "Level1"},
        // The hub adds the 1 when it sends the player on.
        {"wonGoesToPD", 4,
         [](Game& g) {
             g.ShowResultAndWaitForButton(1);
             g.button()->Press();
         },
         4, black, 3, "Meanwhile...", "Hub"},
        // The lost level is the one a transition text led into: its 3 s hold stays.
        {"lostAfterTransitionText", 2,
         [](Game& g) {
             Level::instance->LoadNextDirectly("Later...");
             g.engine.RunFrames(40);
             ASSERT_EQ(g.Loaded()->name, "Level0");
             Level::instance = LevelManager::instance->currentLevel;
             g.ShowResultAndWaitForButton(0);
             EXPECT_EQ(g.caption(), "TRY AGAIN");
             g.button()->Press();
         },
         3, white, 3, "", "Level0"},
        {"transitionText", 4, [](Game&) { Level::instance->LoadNextDirectly("Meanwhile..."); }, 5, black, 3,
         "Meanwhile...", "Level2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(c.savedBefore);
        c.leave(g);
        if (HasFatalFailure()) return;
        // The number is already stored before a frame of the fade has run, so quitting during the
        // fade would not lose the step.
        EXPECT_EQ(SaveManager::LoadCurrentLevel(), c.saved);
        GameObject* before = g.Loaded();
        Swap s = RunToSwap(g);
        EXPECT_TRUE(s.colour == c.colour);
        EXPECT_FLOAT_EQ(s.hold, c.hold);
        EXPECT_EQ(s.text, c.text);
        if (!c.text.empty()) {
            // The line starts out red in the template, so white proves that the transition
            // coloured it.
            EXPECT_TRUE(s.textColour == white);
        }
        EXPECT_EQ(s.loaded, c.loaded);
        EXPECT_NE(g.Loaded(), before);  // a fresh instance, also of the same level
        // Checked a second time after the swap: loading the next level must not advance the number
        // again.
        EXPECT_EQ(SaveManager::LoadCurrentLevel(), c.saved);

        // 7.5 s is enough for the fade to open again and for the old level to be gone, which
        // leaves one child and no pending mid-fade action.
        g.engine.RunFrames(30);
        EXPECT_EQ(g.Obj("Levels")->childCount(), 1u);
        EXPECT_FALSE(g.Shown("UI/Fade"));
        EXPECT_FALSE(g.Shown("UI/Score"));
        EXPECT_FALSE(g.Active("UI/Score/Confetti"));
        EXPECT_FALSE(g.Shown("UI/Money"));
        EXPECT_FALSE(g.fade->midAction);
    }
}

TEST(ScoreWindowTest, WinAndLossShowTheirOwnResultAndTheButtonComesLast) {
    struct Case {
        const char* name;
        int saved;  // level 1 of the cycle shows no money counter
        int success;
        const char* caption;
        bool won;
        bool moneyCounter;
    };
    // Just the value 1 wins among those tried: 0 and 7 both give the lost result. Saved 4 is the
    // level whose record hides the money counter.
    const Case cases[] = {
        {"won", 3, 1, "NEXT", true, true},
        {"wonWithoutCounter", 4, 1, "NEXT", true, false},
        {"lost", 3, 0, "TRY AGAIN", false, true},
        {"lostAnyOtherValue", 3, 7, "TRY AGAIN", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(c.saved);
        g.Obj("UI/Score/Confetti")->SetActive(!c.won);  // left over from an earlier result
        Level::instance->EndAnimation(c.success);
        // No frame has run since EndAnimation, so the caption, gradients, confetti and button must
        // be set up at once, before the delayed window makes them visible.
        EXPECT_EQ(g.score->isRight, c.won);
        EXPECT_EQ(g.caption(), c.caption);
        EXPECT_EQ(g.Active("UI/Score/Good"), c.won);
        EXPECT_EQ(g.Active("UI/Score/Bad"), !c.won);
        EXPECT_EQ(g.Active("UI/Score/Confetti"), c.won);
        EXPECT_EQ(g.Obj("UI/Score/Hands")->GetComponent<Animator>()->GetBool("isRight"), c.won);
        EXPECT_TRUE(g.button()->interactable);

        // Each holds the first frame at which its flag was seen, with -1 for not yet. The button
        // follows the hands by six frames: 3 + 1.5 / 0.25 = 9.
        int windowAt = -1, handsAt = -1, buttonAt = -1;
        for (int frame = 1; frame <= 12; ++frame) {
            g.engine.Step();
            if (windowAt < 0 && g.Shown("UI/Score")) windowAt = frame;
            if (handsAt < 0 && g.Shown("UI/Score/Hands")) handsAt = frame;
            if (buttonAt < 0 && g.Shown("UI/Score/Next")) buttonAt = frame;
        }
        // startDelay 0.5 s is two frames; the base show takes one; then 1.5 s.
        EXPECT_EQ(windowAt, 2);
        EXPECT_EQ(handsAt, 3);
        EXPECT_EQ(buttonAt, 9);
        EXPECT_EQ(g.Shown("UI/Score/NiceJob"), c.won);
        EXPECT_EQ(g.Shown("UI/Score/Fail"), !c.won);
        EXPECT_EQ(g.Shown("UI/Money"), c.moneyCounter);
        // The event carries the number of the level just played, because the saved number does not
        // move before the button is pressed.
        EXPECT_EQ(g.Count(c.won ? "level_complete" : "level_fail", c.saved), 1);
        EXPECT_EQ(g.Count(c.won ? "level_fail" : "level_complete", c.saved), 0);
    }
}

TEST(ScoreWindowTest, ASecondClickDuringTheTransitionDoesNothing) {
    Game g(3);
    int stale = 0;
    // Added before the result is set up, so the count stays 0 only if showing a result drops the
    // button's old listeners.
    g.button()->onClick.AddListener([&] { ++stale; });  // a handler from an earlier result
    g.ShowResultAndWaitForButton(1);
    g.button()->Press();
    EXPECT_FALSE(g.button()->interactable);
    EXPECT_FALSE(g.Shown("UI/Score/Next"));
    EXPECT_FALSE(g.Shown("UI/Score/Hands"));
    EXPECT_FALSE(g.Shown("UI/Score/NiceJob"));
    g.engine.Step();
    // Pressed again one frame into the fade, and once more below after 7.5 s. If either got
    // through, the saved number would go past 4 or level 4 would report a second start.
    g.button()->Press();
    g.engine.RunFrames(30);
    g.button()->Press();
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(SaveManager::LoadCurrentLevel(), 4);
    EXPECT_EQ(g.Count("level_start", 4), 1);
    EXPECT_EQ(g.Obj("Levels")->childCount(), 1u);
}

TEST(ScoreWindowTest, AReviewIsRequestedOnlyAtSavedLevelTwo) {
    struct Case {
        int saved;
        int success;
        int requests;
    };
    // At 2 both a win and a loss ask for a review, while the neighbours 1 and 3 do not.
    const Case cases[] = {{2, 1, 1}, {2, 0, 1}, {3, 1, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved) + "/" + std::to_string(c.success));
        Game g(c.saved);
        LogCapture log;  // the local review backend reports each step
        Level::instance->EndAnimation(c.success);
        // One second, which is past the window's opening at frame 2 but before the button at frame
        // 9, so the request does not wait for a press.
        g.engine.RunFrames(4);
        EXPECT_EQ(g.review.requests, c.requests);
    }
}

TEST(ScoreWindowTest, WinningIntoTheHubSwitchesTheInterfaceToItsCamera) {
    Game g(4);
    g.ShowResultAndWaitForButton(1);
    g.button()->Press();
    Swap s = RunToSwap(g);
    ASSERT_EQ(s.loaded, "Hub");
    PoliceDepartment* hub = PoliceDepartment::instance.get();
    ASSERT_NE(hub, nullptr);
    // The canvas starts on Main Camera. It must already use the hub's camera in the frame of the
    // swap, while the fade still covers the screen.
    EXPECT_EQ(UIManager::instance->canvas()->worldCamera.get(), hub->PDCamera.get());
    EXPECT_FALSE(g.Shown("UI/Score"));
    EXPECT_FALSE(g.Shown("UI/Money"));
    EXPECT_EQ(SaveManager::LoadCurrentLevel(), 4);
    EXPECT_EQ(g.Count("level_start", 4), 1);  // only the level's own load reported
}

}  // namespace
}  // namespace mw::test
