/*
 * Exercises the commands a level's timeline can give: poses, animations, tutorials, minigames and
 * camera shakes. A small level is built from JSON in memory, and its commands are fired either by
 * the clip's own events or by direct calls with the timeline stopped. Results are read from the
 * target animators, the active flags, the camera position and the error log. Tutorial state and
 * the current level come from the preference store, so a temporary store must exist before the
 * level is created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/engine/AnimationEvent.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "story/Level.h"
#include "story/MinigameHub.h"
#include "tests/support/TempStore.h"
#include "ui/Tutorial.h"

namespace mw {
namespace {

// A level whose timeline fires the commands under test, one per 0.1 s.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "cast", "parameters": [
     {"name": "Walk", "kind": "float"}, {"name": "Run", "kind": "bool", "default": true},
     {"name": "Wave", "kind": "trigger"}, {"name": "Mood", "kind": "int"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "ScriptableLevelAnimation", "id": "anim/both", "characterId": 1, "parameter": "Run",
   "useBool": true, "b_Value": false, "useTrigger": true},
  {"type": "AnimationClip", "id": "clip", "length": 1.0, "events": [
     {"time": 0.1, "function": "StartCharacterPose", "float": -1, "string": "Walk", "int": 2},
     {"time": 0.2, "function": "StartCharacterPose", "float": 1, "string": "Walk", "int": 3},
     {"time": 0.3, "function": "StartCharacterAnimation", "float": 0, "string": "Run", "int": 2},
     {"time": 0.4, "function": "StartCharacterAnimationScriptable", "object": "anim/both"},
     {"time": 0.5, "function": "ActivateTutorial", "int": 0},
     {"time": 0.6, "function": "ActivateMinigame", "int": 5},
     {"time": 0.7, "function": "StartCharacterPose", "float": 4, "string": "Walk", "int": 1},
     {"time": 0.8, "function": "CameraShake", "float": 0.5}]},
  {"type": "AnimatorController", "id": "timeline", "layers": [{"states": [{"name": "Run", "clip": "clip"}]}]}
]})";

// A "." refers to the object that holds the component. Extras are numbered by position, so A is 0
// and B is 1, while Hero is reached as -1. There is one tutorial element and one minigame, so 0 is
// the only valid index for either.
const char* kLevel = R"({"template": "lvl", "root": {"name": "Lvl",
  "components": [{"type": "Level", "anmtr": ".", "mainCharacter": "Hero", "extras": ["A", "B"],
                  "levelTutorial": "Tips", "minigameHub": "Games"},
                 {"type": "Animator", "controller": "timeline"}],
  "children": [
    {"name": "Cam", "position": [1, 2, -10], "components": [{"type": "Camera", "isMain": true}]},
    {"name": "Hero", "components": [{"type": "Character", "anmtr": "."}, {"type": "Animator", "controller": "cast"}]},
    {"name": "A", "components": [{"type": "ExtraCharacter", "anmtr": "."}, {"type": "Animator", "controller": "cast"}]},
    {"name": "B", "components": [{"type": "ExtraCharacter", "anmtr": "."}, {"type": "Animator", "controller": "cast"}]},
    {"name": "Tips", "components": [{"type": "Tutorial", "elements": ["Tips/Hint"]}],
     "children": [{"name": "Hint", "active": false}]},
    {"name": "Games", "components": [{"type": "MinigameHub", "elements": ["Games/Lock"]}],
     "children": [{"name": "Lock", "active": false}]}
  ]}})";

// Loads the shared records with the given level text. A failure is recorded in the test and
// returned as null, so callers assert on the result.
std::unique_ptr<Content> LoadLevel(const std::string& level = kLevel) {
    MemoryFiles files;
    files.Add("content/records.json", kRecords);
    files.Add("content/level.json", level);
    auto content = Content::Load(files, "content");
    EXPECT_TRUE(content.ok()) << (content.ok() ? "" : content.error().ToString());
    return content.ok() ? std::move(*content) : nullptr;
}

// Lets the clip play in real order and checks the targets at two points: before the shake begins
// and after it has ended.
TEST(SceneCommandsTest, TimelineEventsReachTheirTargetsWithTheValuesTheyRead) {
    test::TempStore temp;
    temp.store().SetInt("ClickItem", 1);  // the tutorial counts as done
    MemoryFiles files;
    files.Add("content/records.json", kRecords);
    files.Add("content/level.json", kLevel);
    auto content = Content::Load(files, "content");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    Engine engine(EngineConfig{.frameTime = 0.05f});
    LogCapture logs;
    GameObject* root = Instantiate(*(*content)->FindTemplate("lvl"));
    ASSERT_TRUE(root);
    auto anim = [&](const char* name) { return root->Find(name)->GetComponent<Animator>(); };
    GameObject* cam = root->Find("Cam");
    const Vec3 origin = cam->transform().localPosition;

    // Stops between the event at 0.7 s and the shake at 0.8 s, so the camera has not moved yet.
    engine.RunSeconds(0.75f);
    // The event's float picks the character and its int is the value: -1 sends 2 to Hero, and 1
    // sends 3 to B.
    EXPECT_FLOAT_EQ(anim("Hero")->GetFloat("Walk"), 2.0f);
    EXPECT_FLOAT_EQ(anim("B")->GetFloat("Walk"), 3.0f);
    // Run defaults to true, so a false here proves that the command arrived and wrote it.
    EXPECT_FALSE(anim("A")->GetBool("Run"));  // int 2 is not 1
    EXPECT_FALSE(anim("B")->GetBool("Run"));
    EXPECT_FALSE(anim("B")->GetBool("Wave"));  // only the first flag, the bool, counts
    // The event for tutorial 0 did fire, but ClickItem is stored as 1, so the hint stays down.
    EXPECT_FALSE(root->Find("Tips/Hint")->activeSelf());
    EXPECT_FALSE(root->Find("Games/Lock")->activeSelf());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Level Lvl: ActivateMinigame names 5, which this level does not have"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Level Lvl: StartCharacterPose names 4, which this level does not have"));

    // This brings the clock to 1.05 s, inside the shake that began at 0.8 s. The further half
    // second below reaches 1.55 s, by which time it is over.
    engine.RunSeconds(0.3f);
    Vec3 during = cam->transform().localPosition;
    EXPECT_EQ(during.y, origin.y);  // only the horizontal axis moves
    EXPECT_LE(std::abs(during.x - origin.x), 0.5f);
    engine.RunSeconds(0.5f);
    EXPECT_EQ(cam->transform().localPosition, origin);  // back exactly where it was
}

// Each shake alone would put back where it found the camera; a shake that
// starts during another finds it shifted, so the last to end puts back the
// first one's origin, also when the level goes in the middle of a shake.
TEST(SceneCommandsTest, OverlappingShakesAndALevelGoneMidShakeLeaveTheCameraWhereItWas) {
    // Runs the same overlap twice on one scene, so a camera left shifted by the first pass would
    // also show up in the second.
    test::TempStore temp;
    auto content = LoadLevel();
    ASSERT_TRUE(content);
    Engine engine(EngineConfig{.frameTime = 0.05f});
    // The camera belongs to the scene, not to the level, so it is still there to be checked once
    // the level has been destroyed.
    GameObject* camera = engine.scene().CreateObject("Main");
    camera->AddComponent<Camera>()->isMain = true;
    camera->transform().localPosition = {3, 4, -10};
    const Vec3 origin = camera->transform().localPosition;

    for (bool destroyMidway : {false, true}) {
        SCOPED_TRACE(destroyMidway ? "the level destroyed during the second shake" : "both shakes run out");
        GameObject* root = Instantiate(*content->FindTemplate("lvl"));
        ASSERT_TRUE(root);
        root->Find("Cam")->SetActive(false);  // the scene's camera is the main one
        root->GetComponent<Animator>()->speed = 0;  // only the shakes started here run
        Level* level = root->GetComponent<Level>();
        // The first shake runs from 0 to 0.3 s and the second from 0.1 to 0.6 s. The second
        // therefore outlasts the first and would put back a shifted position if it trusted the one
        // it found.
        level->CameraShake(0.3f, 2.0f);
        engine.RunSeconds(0.1f);
        level->CameraShake(0.5f, 2.0f);  // starts while the first one has the camera off its place
        engine.RunSeconds(0.1f);
        if (destroyMidway) {
            // At 0.2 s both shakes are still running, so neither gets to finish by itself and the
            // restoring has to happen as the level goes.
            engine.scene().Destroy(root);
            engine.RunSeconds(0.1f);
        } else {
            engine.RunSeconds(0.6f);
        }
        EXPECT_EQ(camera->transform().localPosition, origin);
        // The level of the first pass is removed here, so the next pass starts with one level in
        // the scene.
        if (!destroyMidway) engine.scene().Destroy(root);
        engine.RunSeconds(0.1f);
    }
}

// A minigame opening over the level takes the level's hints down when the
// content asks for it; otherwise they stay, as before.
TEST(SceneCommandsTest, AMinigameOpeningGivesTheHintsWayWhenAsked) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hints give way" : "hints stay");
        // An empty store means the tutorial is not done, so ActivateTutorial really shows the
        // hint.
        test::TempStore temp;
        std::string level = kLevel;
        const std::string hub = R"({"type": "MinigameHub", "elements": ["Games/Lock"]})";
        // The text must match kLevel exactly. If the two drift apart, find returns npos and
        // replace throws out_of_range.
        level.replace(level.find(hub), hub.size(),
                      std::string(R"({"type": "MinigameHub", "elements": ["Games/Lock"], "hideHintsOnOpen": )") +
                          (hide ? "true" : "false") + "}");
        auto content = LoadLevel(level);
        ASSERT_TRUE(content);
        Engine engine(EngineConfig{.frameTime = 0.05f});
        GameObject* root = Instantiate(*content->FindTemplate("lvl"));
        ASSERT_TRUE(root);
        root->GetComponent<Animator>()->speed = 0;
        Level* l = root->GetComponent<Level>();
        l->ActivateTutorial(0);
        // Without this the "hints give way" case would pass on a hint that had not been shown.
        ASSERT_TRUE(root->Find("Tips/Hint")->activeSelf());
        l->ActivateMinigame(0);
        EXPECT_TRUE(root->Find("Games/Lock")->activeSelf());
        EXPECT_EQ(root->Find("Tips/Hint")->activeSelf(), !hide);
    }
}

// The main character is exactly -1: a pose for -1.5 names nobody, with the
// error the level's other commands give; and a tampered store's negative
// level keeps three digits in decision names.
TEST(SceneCommandsTest, APoseForANumberBetweenCharactersNamesNobody) {
    test::TempStore temp;
    temp.store().SetInt("CurrentLevel", -5);
    auto content = LoadLevel();
    ASSERT_TRUE(content);
    Engine engine(EngineConfig{.frameTime = 0.05f});
    LogCapture logs;
    GameObject* root = Instantiate(*content->FindTemplate("lvl"));
    ASSERT_TRUE(root);
    root->GetComponent<Animator>()->speed = 0;
    Level* l = root->GetComponent<Level>();
    AnimationEvent e;
    // The value lies halfway between -1 and -2. Cut down to a whole number it would become -1 and
    // move Hero, but the command must refuse it, and the error names it as -2.
    e.floatParameter = -1.5f;
    e.stringParameter = "Walk";
    e.intParameter = 7;
    l->StartCharacterPose(e);
    EXPECT_FLOAT_EQ(root->Find("Hero")->GetComponent<Animator>()->GetFloat("Walk"), 0.0f);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Level Lvl: StartCharacterPose names -2, which this level does not have"));
    // The same event with exactly -1 reaches Hero, so the refusal above was due to the number
    // alone.
    e.floatParameter = -1.0f;
    l->StartCharacterPose(e);
    EXPECT_FLOAT_EQ(root->Find("Hero")->GetComponent<Animator>()->GetFloat("Walk"), 7.0f);

    // The sign comes on top of the three digits: -5 gives -005 and 7 gives 007. The level is read
    // from the store at the time of the call, so the change below takes effect without reloading
    // anything.
    EXPECT_EQ(Level::DecisionEventName(1, "_Rat"), "-005_1_Rat");
    temp.store().SetInt("CurrentLevel", 7);
    EXPECT_EQ(Level::DecisionEventName(2, "_TaserMinigame"), "007_2_TaserMinigame");
}

}  // namespace
}  // namespace mw
