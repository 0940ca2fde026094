// The police department hub, its pictures and the officer's legs: the real
// level loader brings the hub in behind the real fade window; a real SQLite
// store keeps the phase. Frames of a quarter second.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/ExtraCharacter.h"
#include "platform/canvas/Canvas.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/Picture.h"
#include "story/PoliceAppearance.h"
#include "story/PoliceDepartment.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// The zoom sequence speaks, waits for a tap, crosses out picture 1 and
// leaves; the replace sequence only leaves.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "picture/anim", "parameters": [{"name": "crossed", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimationClip", "id": "hub/zoom", "length": 2, "events": [
    {"time": 0.25, "function": "StartDialogue", "string": "Where is Dead Eye?"},
    {"time": 0.5, "function": "WaitForInput"},
    {"time": 0.75, "function": "DiscardPicture", "int": 1},
    {"time": 1, "function": "GoToNextLevel"}]},
  {"type": "AnimationClip", "id": "hub/replace", "length": 1, "events": [{"time": 0.5, "function": "GoToNextLevel"}]},
  {"type": "AnimatorController", "id": "hub/camera",
   "layers": [{"states": [{"name": "Idle"}, {"name": "ANM_CameraSteady"}, {"name": "ANM_CameraSteadyWithChara"},
                          {"name": "ANM_CameraZoomDeadEye", "clip": "hub/zoom"},
                          {"name": "ANM_CameraDeadEyeReplace", "clip": "hub/replace"}]}]},
  {"type": "Material", "id": "mat/picture", "shader": "greyscale", "floats": {"_Greyscale": 0}},
  {"type": "ScriptableLevel", "id": "beat/plain"}]})";

// Builds the JSON of one wall picture. The name goes in twice, as the object's name and inside the
// path Wall/<name>, so the result must sit directly under an object called Wall or the animator
// reference will not resolve.
std::string PictureObject(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "Animator", "controller": "picture/anim"}, {"type": "Picture", "animator": "Wall/)" + name + R"("}],
      "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "material": "mat/picture"}]}]})";
}

// Assembles the hub around the two pictures. References are paths below the root, so renaming an
// object means changing the strings that point to it: the balloon alone is named by the officer
// and by its own DialogueBoxUI. The legs list Normal before Boxers, and the appearance test relies
// on that order.
std::string HubTemplate() {
    return R"({"template": "hub", "root": {"name": "Hub",
  "components": [{"type": "Animator", "controller": "hub/camera"},
                 {"type": "PoliceDepartment", "PDCamera": "Camera", "pictures": ["Wall/P0", "Wall/P1"],
                  "officer": "Officer"}],
  "children": [
    {"name": "Camera", "components": [{"type": "Camera"}]},
    {"name": "Wall", "children": [)" + PictureObject("P0") + ", " + PictureObject("P1") + R"(]},
    {"name": "Officer",
     "components": [{"type": "ExtraCharacter", "characterName": "Officer Dan", "characterColor": [0, 0, 1, 1],
                     "dialogueBalloon": "Officer/Balloon"}],
     "children": [
      {"name": "Balloon",
       "components": [{"type": "Animator", "controller": "ui/shown"},
                      {"type": "DialogueBoxUI", "txtNameTag": "Officer/Balloon/Tag", "txtBalloon": "Officer/Balloon/Line",
                       "anim": "Officer/Balloon"}],
       "children": [{"name": "Tag", "components": [{"type": "Text"}]},
                    {"name": "Line", "components": [{"type": "Text"}]}]},
      {"name": "Legs", "components": [{"type": "PoliceAppearance", "legs": "Officer/Legs"}],
       "children": [{"name": "Normal"}, {"name": "Boxers", "active": false}]}]}]}})";
}

// The surrounding game: a main camera, a canvas that starts on that camera, the fade window and
// the level manager. With two root levels, a saved level of 5 loads level1 and 6 loads level0,
// which is what the visits test expects.
const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "components": [{"type": "Camera", "isMain": true}]},
  {"name": "UI",
   "components": [{"type": "Canvas", "renderMode": "camera", "worldCamera": "Main Camera"},
                  {"type": "UIManager", "fadeWindow": "UI/Fade"}],
   "children": [
    {"name": "Fade",
     "components": [{"type": "Animator", "controller": "ui/shown"}, {"type": "Image", "color": [1, 1, 1, 0]},
                    {"type": "FadeWindow", "anmtrWindow": "UI/Fade", "image": "UI/Fade", "fadeTime": 1,
                     "middleTime": 0.5, "fadeText": "UI/Fade/Line"}],
     "children": [{"name": "Line", "components": [{"type": "Text"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level0", "level1"],
                                     "policeDepartment": "hub"}]}]}})";

// A game at `savedLevel` whose hub phase is `storedPhase` (none when negative).
class HubGame {
public:
    // Builds the game in a fixed order: clear the singletons, store the progress, load the
    // content, create the objects, then run one frame. The progress has to be in the store before
    // the objects exist, since they may read it as soon as they start.
    explicit HubGame(int savedLevel, int storedPhase = -1)
        : engine(EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 0.25f, .maxFrameTime = 1}) {
        // These statics are shared by the tests in the process, so they are emptied before a new
        // engine fills them again.
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        PoliceDepartment::instance = nullptr;
        SaveManager::SaveCurrentLevel(savedLevel);
        // A negative phase writes nothing, which leaves the key absent as on a fresh install.
        if (storedPhase >= 0) SaveManager::SavePDPhase(storedPhase);

        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/level0.json", R"({"template": "level0", "root": {"name": "Level0",
            "components": [{"type": "Level", "rootScriptableLevel": "beat/plain"}]}})");
        files.Add("content/level1.json", R"({"template": "level1", "root": {"name": "Level1",
            "components": [{"type": "Level", "rootScriptableLevel": "beat/plain"}]}})");
        files.Add("content/hub.json", HubTemplate());
        files.Add("content/game.json", kGame);
        auto loaded = Content::Load(files, "content");
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        // A constructor cannot use ASSERT, so a failed load is reported above and leaves root and
        // fade null.
        if (!loaded.ok()) return;
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        fade = root->Find("UI/Fade")->GetComponent<FadeWindow>();
        engine.Step();
    }

    // Brings the hub in as a won level's "Meanwhile..." fade does, and runs
    // until the hub is there.
    PoliceDepartment* Arrive() {
        // The load hangs on the fade's midAction, so the hub comes in while the screen is covered.
        // The colour, the middle time of 3 and the text are values the visits test later expects
        // to find reset. If the hub does not appear within the limit, the result is null, which
        // callers assert on.
        fade->midAction = [] { LevelManager::instance->LoadPD(); };
        fade->SetFadeColor(Color::Black());
        fade->middleTime = 3;
        fade->ChangeText("Meanwhile...", Color::White());
        fade->Show(true);
        engine.RunUntil([] { return static_cast<bool>(PoliceDepartment::instance); }, 20);
        return PoliceDepartment::instance.get();
    }

    GameObject* Loaded() const {
        GameObject* levels = root->Find("Levels");
        // Walks from the newest child down and skips those already marked for destruction, so
        // during a change of level it finds the incoming one. The test comes before the decrement,
        // so an unsigned index is fine: two children give 1, then 0, and none gives no pass.
        for (size_t i = levels->childCount(); i-- > 0;)
            if (!levels->child(i)->IsDestroyPending()) return levels->child(i);
        return nullptr;
    }
    // The camera the UI canvas draws through, which is the hub's own during a visit and the main
    // camera otherwise.
    Camera* uiCamera() const { return UIManager::instance->canvas()->worldCamera.get(); }
    bool FadeShown() const { return root->Find("UI/Fade")->GetComponent<Animator>()->GetBool("isShown"); }
    InputQueue& input() { return engine.Get<InputSystem>()->queue(); }

    // Declared first and so destroyed last: the engine and its objects are gone before the store
    // they save to is closed.
    TempStore temp;
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    FadeWindow* fade = nullptr;
};

Animator* HubAnimator(PoliceDepartment* hub) { return hub->GetComponent<Animator>(); }
// The index is not checked, and the hub template has pictures 0 and 1 only.
Picture* PictureAt(PoliceDepartment* hub, int i) { return hub->pictures[i].get(); }

// Makes three visits in a row in one game, so each starts from the phase and level the previous
// one saved. No input is sent, so the zoom sequence gets past its wait by the timer.
TEST(PoliceDepartmentTest, VisitsAlternateTheCameraSequenceAndLeavingMovesTheStoryOn) {
    HubGame g(4);  // fresh install as to the hub: no "PDPhase" yet
    Camera* mainCamera = g.uiCamera();
    struct Visit {
        const char* steady;
        const char* sequence;
        int phaseWhileThere;
        int phaseAfter;
        const char* next;
    };
    // The phase flips 0, 1, 0 and back to 1, while the saved level climbs from 4 to 5, 6 and 7.
    // Over two root levels those give remainders 1, 0 and 1, hence Level1, Level0, Level1.
    const Visit visits[] = {
        {"ANM_CameraSteady", "ANM_CameraZoomDeadEye", 0, 1, "Level1"},
        {"ANM_CameraSteadyWithChara", "ANM_CameraDeadEyeReplace", 1, 0, "Level0"},
        {"ANM_CameraSteady", "ANM_CameraZoomDeadEye", 0, 1, "Level1"},
    };
    int saved = 4;
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.sequence + std::to_string(saved));
        PoliceDepartment* hub = g.Arrive();
        ASSERT_NE(hub, nullptr);
        // The fallback of -1 tells a missing key from a stored 0. On the first visit nothing was
        // saved beforehand, so a 0 here means that arriving wrote the default.
        EXPECT_EQ(g.temp.store().GetInt("PDPhase", -1), v.phaseWhileThere);
        EXPECT_EQ(static_cast<int>(hub->currentPhase), v.phaseWhileThere);
        EXPECT_EQ(PictureAt(hub, 0)->pd.get(), hub);
        EXPECT_EQ(PictureAt(hub, 1)->pd.get(), hub);
        EXPECT_EQ(g.uiCamera(), hub->PDCamera.get());

        // The steady state holds the camera while the screen is dark.
        ASSERT_TRUE(g.engine.RunUntil([&] { return !g.FadeShown(); }, 40));
        EXPECT_EQ(HubAnimator(hub)->GetCurrentStateName(), v.steady);
        // The fade's endAction is what starts the camera sequence. Once it has been used up and is
        // empty, the animator must have left the steady state.
        ASSERT_TRUE(g.engine.RunUntil([&] { return !g.fade->endAction; }, 10));
        EXPECT_EQ(HubAnimator(hub)->GetCurrentStateName(), v.sequence);
        EXPECT_EQ(SaveManager::LoadCurrentLevel(), saved);

        // The sequence's own events run it to GoToNextLevel: level + 1 at once.
        ASSERT_TRUE(g.engine.RunUntil([&] { return SaveManager::LoadCurrentLevel() == saved + 1; }, 40));
        ++saved;
        EXPECT_EQ(g.temp.store().GetInt("PDPhase", -1), v.phaseAfter);
        // Leaving must undo what Arrive put into the shared fade window, or the next fade would
        // still be black, slow and captioned "Meanwhile...".
        EXPECT_TRUE(g.fade->fadeColor() == Color::White());
        EXPECT_FLOAT_EQ(g.fade->middleTime, 0);
        EXPECT_EQ(g.fade->fadeText->text, "");

        // The save moves on at once, but the new level appears only later, behind the fade, so it
        // is waited for separately.
        ASSERT_TRUE(g.engine.RunUntil([&] { return g.Loaded() && g.Loaded()->name == v.next; }, 20));
        EXPECT_EQ(g.uiCamera(), mainCamera);
        // Ten frames are 2.5 s, enough for the old hub to be destroyed and the fade to close.
        // After that a single child is left under Levels.
        g.engine.RunFrames(10);
        EXPECT_EQ(g.root->Find("Levels")->childCount(), 1u);
        EXPECT_FALSE(PoliceDepartment::instance);
        EXPECT_FALSE(g.FadeShown());
    }
}

// Follows the zoom clip's events in order: the line is spoken at 0.25 s, the clip halts at 0.5 s,
// and picture 1 is crossed out at 0.75 s, which can only happen after the tap.
TEST(PoliceDepartmentTest, TheZoomSequenceSpeaksWaitsAndCrossesOutAPicture) {
    HubGame g(4);
    PoliceDepartment* hub = g.Arrive();
    ASSERT_NE(hub, nullptr);
    DialogueBoxUI* balloon = hub->officer->dialogueBalloon.get();
    // WaitForInput halts the sequence by setting the animator's speed to 0, so a speed of 0 marks
    // the moment the wait has begun.
    ASSERT_TRUE(g.engine.RunUntil([&] { return HubAnimator(hub)->speed == 0; }, 60));
    EXPECT_EQ(balloon->currentDialogue, "Where is Dead Eye?");
    EXPECT_EQ(balloon->txtBalloon->text, "Where is Dead Eye?");
    EXPECT_EQ(balloon->txtNameTag->text, "Officer Dan");
    EXPECT_TRUE(balloon->txtNameTag->color == (Color{0, 0, 1, 1}));
    EXPECT_TRUE(balloon->anim->GetBool("isShown"));
    EXPECT_FALSE(PictureAt(hub, 1)->crossed());

    // The touch is queued first and read by the next step, so that one frame both resumes the
    // animator and hides the balloon.
    g.input().TouchDown(0, {100, 100});
    g.engine.Step();
    EXPECT_EQ(HubAnimator(hub)->speed, 1);
    EXPECT_FALSE(balloon->anim->GetBool("isShown"));
    ASSERT_TRUE(g.engine.RunUntil([&] { return PictureAt(hub, 1)->crossed(); }, 10));
    EXPECT_FALSE(PictureAt(hub, 0)->crossed());
}

// Calls WaitForInput directly and counts the frames until the animator runs again, once for each
// way the wait can end.
TEST(PoliceDepartmentTest, WaitForInputEndsOnATapAPressOrByItselfAfterTimerGoal) {
    enum class Tap { None, Touch, Mouse };
    struct Case {
        const char* name;
        Tap tap;
        float timerGoal;
        int endsAtFrame;
    };
    // With frames of 0.25 s, a goal of 3 s ends at frame 12 and a goal of 1 s at frame 4. The taps
    // arrive in frame 3, well before their goal of 3 s, so ending at 3 shows that the input did
    // it.
    const Case cases[] = {
        {"noTapDefaultGoal", Tap::None, 3, 12},  // 3 s of quarter-second frames
        {"noTapShortGoal", Tap::None, 1, 4},
        {"touch", Tap::Touch, 3, 3},
        {"mousePress", Tap::Mouse, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HubGame g(4);
        // The hub leaves an endAction that is already set alone, so an empty one is enough to keep
        // its sequence from starting.
        g.fade->endAction = [] {};  // no camera sequence: only this wait drives the controller
        PoliceDepartment* hub = g.Arrive();
        ASSERT_NE(hub, nullptr);
        EXPECT_FLOAT_EQ(hub->timerGoal, 3);
        hub->timerGoal = c.timerGoal;
        Animator* anim = HubAnimator(hub);
        DialogueBoxUI* balloon = hub->officer->dialogueBalloon.get();
        balloon->anim->SetBool("isShown", true);
        // A stale value shows that WaitForInput restarts the timer. Left at 99, it would already
        // be past the goal and end the wait at once.
        hub->timer = 99;
        hub->WaitForInput();
        EXPECT_EQ(hub->timer, 0);
        int endedAt = -1;
        // Input is queued before the step of the same frame, so a tap in frame 3 counts in frame
        // 3. The limit of 16 leaves room beyond the longest case, 12, and a wait that does not end
        // leaves endedAt at -1.
        for (int frame = 1; frame <= 16 && endedAt < 0; ++frame) {
            if (frame == 3 && c.tap == Tap::Touch) g.input().TouchDown(0, {100, 100});
            if (frame == 3 && c.tap == Tap::Mouse) g.input().MouseDown(0, {100, 100});
            EXPECT_EQ(anim->speed, 0) << frame;
            g.engine.Step();
            if (anim->speed == 1) endedAt = frame;
        }
        EXPECT_EQ(endedAt, c.endsAtFrame);
        EXPECT_FALSE(balloon->anim->GetBool("isShown"));
    }
}

// Two reasons for the hub camera to stay in Idle: someone else's endAction is waiting on the fade,
// or the stored phase matches no sequence. Only the second is worth a warning.
TEST(PoliceDepartmentTest, NoCameraSequenceWhenAnEndActionIsPendingOrThePhaseIsUnknown) {
    struct Case {
        const char* name;
        int storedPhase;
        bool pendingEndAction;
        bool warned;
    };
    const Case cases[] = {
        {"pendingEndAction", 0, true, false},
        {"unknownPhase", 7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HubGame g(4, c.storedPhase);
        int ends = 0;
        if (c.pendingEndAction) g.fade->endAction = [&] { ++ends; };
        // Capturing starts before Arrive, because the warning about the phase is logged while the
        // hub comes in.
        LogCapture log;
        PoliceDepartment* hub = g.Arrive();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(HubAnimator(hub)->GetCurrentStateName(), "Idle");
        // Thirty frames are 7.5 s, long enough for the fade to finish. The pending action must
        // have run exactly once by then, neither replaced by the hub nor repeated.
        g.engine.RunFrames(30);
        EXPECT_EQ(HubAnimator(hub)->GetCurrentStateName(), "Idle");
        EXPECT_EQ(ends, c.pendingEndAction ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                     "PoliceDepartment Hub: saved \"PDPhase\" is 7, not a hub phase; no camera "
                                     "sequence plays"));
        }
        // Leaving still lands on a real phase.
        hub->GoToNextLevel();
        // A stored 0 becomes 1, and 7 becomes (7 + 1) % 2 = 0, so an unknown phase is repaired by
        // leaving once.
        EXPECT_EQ(g.temp.store().GetInt("PDPhase", -1), (c.storedPhase + 1) % 2);
    }
}

// Tries the indices on either side of the valid range, -1 and 2 for two pictures, then a valid one
// to show that the refusals left the hub working.
TEST(PoliceDepartmentTest, DiscardPictureOutsideTheWallWarnsAndCrossesNothing) {
    HubGame g(4);
    g.fade->endAction = [] {};
    PoliceDepartment* hub = g.Arrive();
    ASSERT_NE(hub, nullptr);
    LogCapture log;
    for (int index : {-1, 2}) hub->DiscardPicture(index);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PoliceDepartment Hub: no picture at index 2 to cross out (2 pictures)"));
    EXPECT_FALSE(PictureAt(hub, 0)->crossed());
    EXPECT_FALSE(PictureAt(hub, 1)->crossed());
    hub->DiscardPicture(0);
    EXPECT_TRUE(PictureAt(hub, 0)->crossed());
}

// Checks that greyness lives in the sprite's material and is not kept a second time in Picture: a
// value set on either side must be read on the other.
TEST(PictureTest, GreyedGoesThroughTheChildSpritesOwnMaterial) {
    HubGame g(4);
    g.fade->endAction = [] {};
    PoliceDepartment* hub = g.Arrive();
    ASSERT_NE(hub, nullptr);
    Picture* p0 = PictureAt(hub, 0);
    Picture* p1 = PictureAt(hub, 1);
    SpriteRenderer* s0 = p0->gameObject().Find("Sprite")->GetComponent<SpriteRenderer>();
    EXPECT_FLOAT_EQ(p0->greyed(), 0);
    p0->SetGreyed(0.75f);
    EXPECT_FLOAT_EQ(s0->material().GetFloat("_Greyscale"), 0.75f);
    // Both sprites name the same material record, so this would read 0.75 if the renderers shared
    // one instance.
    EXPECT_FLOAT_EQ(p1->greyed(), 0);  // each picture keeps its own greyness
    s0->material().SetFloat("_Greyscale", 0.25f);
    EXPECT_FLOAT_EQ(p0->greyed(), 0.25f);
    // Timelines can drive it as a float channel.
    const PropertyInfo* channel = Picture::StaticType().FindProperty("greyed");
    ASSERT_NE(channel, nullptr);
    // The setter and getter go through the property table, the way an animated channel reaches the
    // field by name.
    channel->set(*p1, 1);
    EXPECT_FLOAT_EQ(channel->get(*p1), 1);

    p1->SetCrossed(true);
    EXPECT_TRUE(p1->animator->GetBool("crossed"));
    p1->SetCrossed(false);
    EXPECT_FALSE(p1->crossed());
}

// Drives the swap through the operation table, as an animation event does, and then through a
// direct call.
TEST(PoliceAppearanceTest, ShowBoxersSwapsTheLegsAlsoFromATimeline) {
    HubGame g(4);
    g.fade->endAction = [] {};
    PoliceDepartment* hub = g.Arrive();
    ASSERT_NE(hub, nullptr);
    GameObject* legs = hub->gameObject().Find("Officer/Legs");
    auto* appearance = legs->GetComponent<PoliceAppearance>();
    const OpInfo* op = PoliceAppearance::StaticType().FindOp("ShowBoxers");
    ASSERT_NE(op, nullptr);
    // The declared parameter kind says which field of the event is passed on, here intParameter.
    EXPECT_EQ(op->param, OpParam::Int);
    struct Case {
        int argument;
        bool boxers;
    };
    // The legs start out normal, so the order 1, 0, 1 makes each call a real change and shows that
    // the swap can be repeated.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{1, true}}) {
        AnimationEvent e;
        e.intParameter = c.argument;
        op->call(*appearance, e);
        // Child 0 is Normal and child 1 is Boxers, by their order in the template, and exactly one
        // of them is active after each call.
        EXPECT_EQ(legs->child(0)->activeSelf(), !c.boxers);
        EXPECT_EQ(legs->child(1)->activeSelf(), c.boxers);
    }
    appearance->ShowBoxers(false);
    EXPECT_TRUE(legs->child(0)->activeSelf());
    EXPECT_FALSE(legs->child(1)->activeSelf());
}

}  // namespace
}  // namespace mw::test
