// The door lock and its code keypad inside a real level loader and HUD,
// driven by touches through the real pointer path at frames of a quarter
// second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/doorlock/DoorLock.h"
#include "minigames/doorlock/LockMinigame.h"
#include "minigames/doorlock/LockMinigameButton.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/services/MemoryEventLog.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "tests/support/Probe.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// The keypad panel hides through a 0.5 s state.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "level/timeline",
   "parameters": [{"name": "Option", "kind": "int", "default": -1}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}],
   "layers": [{"states": [{"name": "Story"}]}]},
  {"type": "AnimatorController", "id": "lock/active",
   "parameters": [{"name": "isActive", "kind": "bool", "default": true}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimationClip", "id": "keypad/hide", "length": 0.5},
  {"type": "AnimatorController", "id": "keypad/panel", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [
     {"name": "Hidden", "transitions": [{"to": "Shown", "conditions": [{"parameter": "isShown"}]}]},
     {"name": "Shown", "transitions": [{"to": "Hiding", "conditions": [{"parameter": "isShown", "is": "false"}]}]},
     {"name": "Hiding", "clip": "keypad/hide", "transitions": [{"to": "Hidden", "exitTime": 1}]}]}]},
  {"type": "Sprite", "id": "key/up", "size": [1, 1]},
  {"type": "Sprite", "id": "key/pressed", "size": [1, 1]},
  {"type": "Sprite", "id": "lock/neutral", "size": [1, 1]},
  {"type": "Sprite", "id": "lock/correct", "size": [1, 1]},
  {"type": "Sprite", "id": "lock/wrong", "size": [1, 1]},
  {"type": "ScriptableLevel", "id": "beat/root"}]})";

// The level loader is given the root template "level", so one engine step after instantiating this
// is enough to bring in the level built below. "UI/HUD/Dim" is the animator whose isShown flag
// tells the tests whether the screen is darkened.
const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "UI", "components": [{"type": "UIManager", "gameplayWindow": "UI/HUD"}], "children": [
    {"name": "HUD", "components": [{"type": "Animator", "controller": "ui/shown"},
                                   {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "lightFade": "UI/HUD/Dim"}],
     "children": [{"name": "Dim", "components": [{"type": "Animator", "controller": "ui/shown"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level"]}]},
  {"name": "Services", "components": [{"type": "VibrationManager"}]}]}})";

// Digit keys 0 to 4 on the row y = -1, 5 to 9 on y = -2, x from -2 to 2;
// the unlock key below them.
std::string Key(const std::string& name, float x, float y, const std::string& call) {
    // `call` is the tail of a JSON object, its op and argument without braces, because the closing
    // text is added after it. std::to_string writes a float as "-2.000000", which is still a valid
    // JSON number.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [{"type": "BoxCollider2D"}, {"type": "SpriteRenderer"},
      {"type": "LockMinigameButton", "upSprite": "key/up", "pressedSprite": "key/pressed",
       "actionsWhenPressed": [{"target": "Games/Keypad/Pad", "component": "LockMinigame", )" +
           call + "}]}]}";
}

// Built at run time because the ten digit keys are generated. The keypad object starts inactive,
// so a test that sees it on knows that a tap on the door did it.
std::string LevelTemplate() {
    std::string keys;
    // d % 5 picks the column and d < 5 the row: 4 lands at (2, -1) and 7 at (0, -2). Every digit
    // key ends in a comma, which is valid only because another key follows.
    for (int d = 0; d <= 9; ++d)
        keys += Key("K" + std::to_string(d), -2.0f + d % 5, d < 5 ? -1.0f : -2.0f,
                    R"("op": "AddNumber", "argument": )" + std::to_string(d)) +
                ", ";
    // Must stay the last key: it is added without a comma and so closes the children list
    // properly.
    keys += Key("Unlock", 0, -3.5f, R"("op": "PressUnlock")");
    return R"({"template": "level", "root": {"name": "Level",
    "components": [{"type": "Animator", "controller": "level/timeline"},
                   {"type": "Level", "anmtr": "", "rootScriptableLevel": "beat/root",
                    "interactableObjects": ["Door"], "minigameHub": "Games"}],
    "children": [
      {"name": "Door", "position": [0, 3, 0],
       "components": [{"type": "BoxCollider2D"}, {"type": "Animator", "controller": "lock/active"},
                      {"type": "Probe"},
                      {"type": "DoorLock", "lockMinigameParent": "Games/Keypad", "lockDigits": "Door/Digits",
                       "lightBulb": "Bulb", "neutralIcon": "lock/neutral", "correctIcon": "lock/correct",
                       "wrongIcon": "lock/wrong",
                       "actions": [[{"target": "Door", "component": "Probe", "op": "Ping"}]]}],
       "children": [{"name": "Digits", "components": [{"type": "SpriteRenderer", "sprite": "lock/neutral"}]}]},
      {"name": "Bulb", "components": [{"type": "Animator", "controller": "lock/active"}]},
      {"name": "Games", "components": [{"type": "MinigameHub", "elements": ["Games/Keypad"]}], "children": [
        {"name": "Keypad", "active": false, "components": [{"type": "Animator", "controller": "keypad/panel"}],
         "children": [{"name": "Pad", "components": [{"type": "LockMinigame", "resultScreen": "Games/Keypad/Pad/Screen",
                                                       "rightAnswer": "0427"}],
                       "children": [{"name": "Screen", "position": [0, 1, 0], "components": [{"type": "Text"}]}, )" +
           keys + "]}]}]}]}}";
}

// Each test gets a fresh engine, content and level. The pointers to level, lock and pad are
// borrowed from the running scene and are set once the level has loaded.
class DoorLockTest : public ::testing::Test {
protected:
    // The instances and canPressButtons are statics that outlive a test, so they are cleared
    // before anything is created. A failed ASSERT in here makes gtest skip the test body.
    void SetUp() override {
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        LockMinigame::canPressButtons = false;
        EventLog::Set(&events);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/game.json", kGame);
        files.Add("content/level.json", LevelTemplate());
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        // Kept in the fixture for the whole test, since Icon() looks sprites up in it long after
        // loading.
        content = std::move(*loaded);
        Instantiate(*content->FindTemplate("game"));
        engine.Step();  // the level loads
        level = LevelManager::instance->currentLevel.get();
        ASSERT_NE(level, nullptr);
        // Called by hand because the timeline's only state, Story, has no clip and so no event
        // that could start the level.
        level->StartLevel();
        lock = Obj("Door")->GetComponent<DoorLock>();
        pad = Obj("Games/Keypad/Pad")->GetComponent<LockMinigame>();
        ASSERT_NE(lock, nullptr);
        // Checks the link in both directions: the lock has found the pad below its keypad parent,
        // and the pad points back to the same lock.
        ASSERT_EQ(lock->keypad(), pad);
        ASSERT_EQ(pad->doorLock.get(), lock);
    }
    // Runs before the members are destroyed, so the log no longer points at `events` when that
    // goes away.
    void TearDown() override { EventLog::Set(nullptr); }

    GameObject* Obj(const char* path) const { return level->gameObject().Find(path); }
    // Goes through the level's real camera, so moving an object or the camera in the templates
    // needs no new pixel numbers in the tests.
    Vec2 ScreenOf(const std::string& path) const {
        Vec3 p = Camera::main()->WorldToScreenPoint(level->gameObject().Find(path)->transform().position());
        return {p.x, p.y};
    }
    InputQueue& queue() { return engine.Get<InputSystem>()->queue(); }

    // A finger down over the object in one frame, up in the next.
    void Tap(const std::string& path) {
        // Read once, so the finger lifts exactly where it came down. A tap costs two frames, half
        // a second of game time, which counts in every timing below: typing four digits takes 2 s.
        Vec2 p = ScreenOf(path);
        queue().TouchDown(0, p);
        engine.Step();
        queue().TouchUp(0, p);
        engine.Step();
    }
    void Type(const std::string& digits) {
        for (char d : digits) Tap(std::string("Games/Keypad/Pad/K") + d);
    }
    void Unlock() { Tap("Games/Keypad/Pad/Unlock"); }
    // Taps the lock, types the code and waits until the level has branched.
    void Solve() {
        // Needs a level that already hands out taps. The 2.75 s cover 1.5 s of happy face and 1 s
        // after closing, with one frame to spare.
        Tap("Door");
        Type(pad->rightAnswer);
        Unlock();
        engine.RunSeconds(2.75f);
    }

    std::string Display() const { return pad->resultScreen->text; }
    Color DisplayColor() const { return pad->resultScreen->color; }
    // Sprites are compared by address, so a match means the very sprite that Icon() finds in the
    // content, not one that merely looks alike.
    const Sprite* LockIcon() const { return Obj("Door/Digits")->GetComponent<SpriteRenderer>()->sprite; }
    const Sprite* KeySprite(const char* key) const {
        // The joined string is a temporary that lives to the end of the full expression, so its
        // c_str() stays valid during Find.
        return Obj((std::string("Games/Keypad/Pad/") + key).c_str())->GetComponent<SpriteRenderer>()->sprite;
    }
    const Sprite* Icon(const char* id) const { return content->Get<Sprite>(id); }
    bool Dimmed() const { return UIManager::instance->gameplayWindow->lightFade->GetBool("isShown"); }
    // The flag that drives the panel's animation. It drops as soon as hiding begins, while the
    // object itself, seen by KeypadOn(), stays active until the hiding is over.
    bool PanelShown() const { return Obj("Games/Keypad")->GetComponent<Animator>()->GetBool("isShown"); }
    bool KeypadOn() const { return Obj("Games/Keypad")->activeSelf(); }
    bool LockColliderOn() const { return Obj("Door")->GetComponent<BoxCollider2D>()->enabled(); }
    // No state of the level's controller has a transition that could consume the trigger, so once
    // set it stays readable until a test resets it.
    bool Branched() const { return level->anmtr->GetBool("Continue"); }
    // The parameter defaults to -1, so a 1 can only come from a branch.
    int Option() const { return level->anmtr->GetInteger("Option"); }
    int Pings() const { return static_cast<int>(Obj("Door")->GetComponent<Probe>()->received.size()); }
    // Pulls the names of custom events out of the logged JSON lines by text search, in logging
    // order; other kinds of event are skipped.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const std::string& l : events.lines()) {
            if (l.find("\"kind\":\"custom\"") == std::string::npos) continue;
            size_t at = l.find("\"name\":\"");
            if (at == std::string::npos) continue;
            // Steps over the 8 characters of "name":" to the value, which then runs up to the next
            // quote.
            at += 8;
            out.push_back(l.substr(at, l.find('"', at) - at));
        }
        return out;
    }

    TempStore temp;
    MemoryEventLog events;
    // A quarter is exact in binary, so sums of frame times such as 1.5 s do not drift and the
    // tests can name the exact frame of a change.
    Engine engine{EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 0.25f, .maxFrameTime = 1}};
    std::unique_ptr<Content> content;
    Level* level = nullptr;
    DoorLock* lock = nullptr;
    LockMinigame* pad = nullptr;
};

using Names = std::vector<std::string>;
constexpr Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kAmber{1, 0.75f, 0.1f, 1};

TEST_F(DoorLockTest, AnEarlyUnlockBlinksTheMissingDigitsWithAWarningAndCountsNothing) {
    HapticsRecorder haptics;
    Haptics::Set(&haptics);
    level->SetAllInteractiveness(true);
    Tap("Door");
    Type("04");
    // Drops whatever the taps so far have played, so the single haptic expected below belongs to
    // the unlock.
    haptics.Clear();
    Unlock();
    // Typed digits stay and only the missing places turn into question marks.
    EXPECT_EQ(Display(), "04??");
    EXPECT_EQ(DisplayColor(), kAmber);
    ASSERT_EQ(haptics.played().size(), 1u);
    EXPECT_EQ(haptics.played().front().type, HapticTypes::Warning);
    // Not a wrong code: no event, no counting, the keys and the panel stay.
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(level->noGivenItems, 0);
    EXPECT_TRUE(LockMinigame::canPressButtons);
    EXPECT_TRUE(PanelShown());
    // The missing places blink (at these quarter-second frames every frame
    // lands on a shown one) for 0.75 s, then the display is back to typing.
    std::vector<std::string> shown;
    // The frames fall 0.25, 0.5, 0.75 and 1 s after the unlock, so the third is the first to show
    // underscores again.
    for (int i = 0; i < 4; ++i) {
        engine.Step();
        shown.push_back(Display());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"04??", "04??", "04__", "04__"}));
    EXPECT_EQ(DisplayColor(), kGreen);
    // A digit typed while it blinks ends the blinking at once.
    Unlock();
    // Typing one digit takes 0.5 s, less than the 0.75 s of blinking, so it is the digit and not
    // the timeout that ends it.
    Type("2");
    EXPECT_EQ(Display(), "042_");
    EXPECT_EQ(DisplayColor(), kGreen);
    Type("9");
    Unlock();
    EXPECT_EQ(Display(), "0429");  // a full code is judged: the sad face comes next
    EXPECT_EQ(DisplayColor(), kRed);
    EXPECT_FALSE(LockMinigame::canPressButtons);
    Haptics::Set(nullptr);
}

TEST_F(DoorLockTest, TheRightCodeShowsAHappyFaceSolvesTheLockAndBranchesOne) {
    SaveManager::SaveCurrentLevel(7);
    // Starting at 1 shows that a win adds to the count rather than setting it, and that the event
    // name carries the new count: 007_2.
    level->noGivenItems = 1;

    // Until the level hands out taps the lock stays shut.
    Tap("Door");
    EXPECT_FALSE(KeypadOn());
    EXPECT_FALSE(Dimmed());

    level->SetAllInteractiveness(true);
    Tap("Door");
    ASSERT_TRUE(KeypadOn());
    EXPECT_TRUE(Dimmed());
    EXPECT_TRUE(PanelShown());
    // With the keypad open the lock is shut off twice, by its collider and by canInteract. The two
    // come back at different moments.
    EXPECT_FALSE(LockColliderOn());
    EXPECT_FALSE(lock->canInteract);
    EXPECT_EQ(Display(), "____");
    EXPECT_EQ(DisplayColor(), kGreen);

    // An early unlock judges nothing and typing goes on; a fifth digit
    // replaces the fourth.
    Type("042");
    EXPECT_EQ(Display(), "042_");
    Unlock();
    EXPECT_EQ(Display(), "042?");
    EXPECT_TRUE(LockMinigame::canPressButtons);
    // The 9 fills the fourth place and the 7 then overwrites it, giving 0427 and not a five-digit
    // code.
    Type("97");
    EXPECT_EQ(Display(), "0427");
    Type("9");
    EXPECT_EQ(Display(), "0429");
    Type("7");
    EXPECT_EQ(Display(), "0427");
    EXPECT_TRUE(EventNames().empty());

    Unlock();
    EXPECT_EQ(Display(), ":D");
    EXPECT_EQ(DisplayColor(), kGreen);
    EXPECT_FALSE(LockMinigame::canPressButtons);
    // The collider is back as soon as the code is judged, so from here on only canInteract holds
    // off a second tap.
    EXPECT_TRUE(LockColliderOn());
    EXPECT_FALSE(lock->canInteract);  // still off while judging
    EXPECT_EQ(EventNames(), Names{"007_2_LockMinigameWin"});
    EXPECT_EQ(level->noGivenItems, 2);

    // The face shows 1.5 s, then the keypad closes and the lock shows the answer.
    engine.RunSeconds(1.25f);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(Dimmed());
    // The sixth frame since judging, 1.5 s; the five before it changed nothing.
    engine.Step();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Dimmed());
    EXPECT_EQ(LockIcon(), Icon("lock/correct"));
    EXPECT_FALSE(lock->IsSolved());

    // The keypad goes off one frame plus the panel's 0.5 s hiding later.
    engine.RunFrames(2);
    EXPECT_TRUE(KeypadOn());
    engine.Step();
    EXPECT_FALSE(KeypadOn());
    EXPECT_FALSE(Branched());

    // 1 s after closing: solved, lights out, branch 1 with the root beat.
    level->currentScriptableLevel = nullptr;
    // Fourth frame after closing, so 1 s. The beat was cleared just before, which proves that the
    // branch itself sets it.
    engine.Step();
    EXPECT_TRUE(lock->IsSolved());
    // Taps are allowed again here, so the tap refused at the end of this test is refused because
    // the lock is solved.
    EXPECT_TRUE(lock->canInteract);
    EXPECT_FALSE(Obj("Door")->GetComponent<Animator>()->GetBool("isActive"));
    EXPECT_FALSE(Obj("Bulb")->GetComponent<Animator>()->GetBool("isActive"));
    EXPECT_TRUE(Branched());
    EXPECT_EQ(Option(), 1);
    EXPECT_EQ(level->currentScriptableLevel, content->Get<ScriptableLevel>("beat/root"));
    // Two counts per solved lock: the keypad's win took it from 1 to 2, the door lock's own event
    // to 3.
    EXPECT_EQ(level->noGivenItems, 3);
    EXPECT_EQ(EventNames(), (Names{"007_2_LockMinigameWin", "007_3_DoorLockMinigame"}));
    EXPECT_EQ(Pings(), 1);
    EXPECT_EQ(LockIcon(), Icon("lock/correct"));

    // A solved lock takes no more taps.
    Tap("Door");
    EXPECT_FALSE(KeypadOn());
    EXPECT_FALSE(Dimmed());
}

TEST_F(DoorLockTest, AWrongCodeBlinksASadFaceAndLeavesTheLockShut) {
    SaveManager::SaveCurrentLevel(3);
    level->SetAllInteractiveness(true);
    Tap("Door");
    // Leading zeros count: the code's digits without its zero are wrong.
    Type("4270");
    Unlock();
    EXPECT_EQ(DisplayColor(), kRed);
    EXPECT_FALSE(LockMinigame::canPressButtons);
    EXPECT_TRUE(LockColliderOn());
    // A failure is logged with the count as it stands, 0, and does not raise it.
    EXPECT_EQ(EventNames(), Names{"003_0_LockMinigameFail"});
    EXPECT_EQ(level->noGivenItems, 0);

    // A quarter second on, a quarter off, and the face once more at 1.5 s.
    // Keys are dead meanwhile: no pressed look, nothing typed.
    std::vector<std::string> shown;
    const Vec2 key = ScreenOf("Games/Keypad/Pad/K1");
    for (int i = 0; i < 7; ++i) {
        // Were the key live, this touch would replace the fourth digit and make the answer 4271.
        // The face hides the digits, so the answer is read from the pad afterwards.
        if (i == 2) queue().TouchDown(0, key);
        if (i == 3) queue().TouchUp(0, key);
        engine.Step();
        shown.push_back(Display());
        // The finger is down only in this frame, so only here could a pressed look show.
        if (i == 2) {
            EXPECT_EQ(KeySprite("K1"), Icon("key/up"));
        }
    }
    EXPECT_EQ(shown, (Names{":C", "", ":C", "", ":C", "", ":C"}));
    EXPECT_EQ(pad->CurrentAnswer(), "4270");
    EXPECT_TRUE(PanelShown());

    // The eighth frame, 2 s after judging: a wrong code keeps the panel up half a second longer
    // than a right one.
    engine.Step();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Dimmed());
    EXPECT_EQ(LockIcon(), Icon("lock/wrong"));

    // The same 1 s after closing as for a right code, but it ends with the neutral icon and a lock
    // that can be tapped again.
    engine.RunSeconds(1);
    EXPECT_FALSE(KeypadOn());
    EXPECT_EQ(LockIcon(), Icon("lock/neutral"));
    EXPECT_TRUE(lock->canInteract);
    EXPECT_FALSE(lock->IsSolved());
    EXPECT_FALSE(Branched());
    EXPECT_EQ(Pings(), 0);
    EXPECT_EQ(EventNames(), Names{"003_0_LockMinigameFail"});
    EXPECT_TRUE(Obj("Door")->GetComponent<Animator>()->GetBool("isActive"));

    // A new try starts from a clean keypad with live keys.
    Tap("Door");
    ASSERT_TRUE(KeypadOn());
    EXPECT_EQ(Display(), "____");
    EXPECT_EQ(DisplayColor(), kGreen);
    Type("0427");
    Unlock();
    EXPECT_EQ(Display(), ":D");
    EXPECT_EQ(level->noGivenItems, 1);
    EXPECT_EQ(EventNames(), (Names{"003_0_LockMinigameFail", "003_1_LockMinigameWin"}));
}

TEST_F(DoorLockTest, AKeyShowsItsPressedLookWhileHeldAndTypesOnlyWhenReleasedOverIt) {
    level->SetAllInteractiveness(true);
    Tap("Door");
    ASSERT_TRUE(KeypadOn());
    EXPECT_EQ(KeySprite("K4"), Icon("key/up"));

    // Pressed, slid off and released elsewhere: nothing typed.
    queue().TouchDown(0, ScreenOf("Games/Keypad/Pad/K4"));
    engine.Step();
    EXPECT_EQ(KeySprite("K4"), Icon("key/pressed"));
    // The screen lies at (0, 1), well away from K4 at (2, -1). Leaving the key is enough to drop
    // its pressed look, before the finger lifts.
    queue().TouchMove(0, ScreenOf("Games/Keypad/Pad/Screen"));
    engine.Step();
    EXPECT_EQ(KeySprite("K4"), Icon("key/up"));
    queue().TouchUp(0);
    engine.Step();
    EXPECT_EQ(KeySprite("K4"), Icon("key/up"));
    EXPECT_EQ(Display(), "____");

    // Held and released over it: typed, and up again.
    queue().TouchDown(0, ScreenOf("Games/Keypad/Pad/K4"));
    engine.Step();
    EXPECT_EQ(KeySprite("K4"), Icon("key/pressed"));
    // The press alone types nothing; the digit comes with the release.
    EXPECT_EQ(Display(), "____");
    queue().TouchUp(0, ScreenOf("Games/Keypad/Pad/K4"));
    engine.Step();
    EXPECT_EQ(KeySprite("K4"), Icon("key/up"));
    EXPECT_EQ(Display(), "4___");
}

TEST_F(DoorLockTest, ALockWithoutAnActionSaysSoAndStillSolves) {
    level->SetAllInteractiveness(true);
    Solve();
    ASSERT_TRUE(lock->IsSolved());
    EXPECT_EQ(Pings(), 1);

    // Enabled again, the lock starts unsolved; without an action it says so.
    LogCapture logs;
    // Has to happen before the door is switched on again, since the missing action is reported at
    // that moment.
    lock->actions.clear();
    Obj("Door")->SetActive(false);
    Obj("Door")->SetActive(true);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "The door lock must have an action to perform when the lock is solved."));
    EXPECT_FALSE(lock->IsSolved());

    // The first solve left the trigger set; without this reset the check for a second branch would
    // pass on the old one.
    level->anmtr->ResetTrigger("Continue");
    Solve();
    EXPECT_TRUE(lock->IsSolved());
    EXPECT_TRUE(Branched());
    EXPECT_EQ(Option(), 1);
    // Still the ping of the first solve, as the second had no action to run.
    EXPECT_EQ(Pings(), 1);
    // Two solves at two counts each; the missing action does not change the counting.
    EXPECT_EQ(level->noGivenItems, 4);
}

}  // namespace
}  // namespace mw::test
