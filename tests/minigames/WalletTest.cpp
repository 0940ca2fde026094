// The wallet minigame in a level brought in by the real level loader and
// content loader, with the real UI root, currency counter, reminder, reward
// particles and a SQLite store: the timeline switches the wallet on and
// waits; scripted touches go through the real gesture path and the bills move
// through the physics step. Frames and physics steps of 0.05 s; the camera
// shows 10 units of height, so world (x, y) lands on screen
// (540 + 192 x, 960 + 192 y).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "feedback/RewardParticles2D.h"
#include "minigames/wallet/WalletBill.h"
#include "minigames/wallet/WalletMinigame.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/services/MemoryEventLog.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// The timeline opens minigame 0 and waits; released, it switches it off.
const char* kRecords = R"({"records": [
  {"type": "AnimationClip", "id": "clip/wallet", "length": 2, "events": [
    {"time": 0, "function": "StartLevel"},
    {"time": 0.1, "function": "ActivateMinigame", "int": 0},
    {"time": 0.1, "function": "WaitForInputEvent"},
    {"time": 0.5, "function": "DeactivateMinigames"}]},
  {"type": "AnimatorController", "id": "ctl/level",
   "parameters": [{"name": "Option", "kind": "int"}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}],
   "layers": [{"states": [{"name": "Play", "clip": "clip/wallet"}]}]},
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "Sprite", "id": "coin", "size": [1, 1]},
  {"type": "ScriptableLevel", "id": "beat/root"}]})";

// The coin that `RewardParticles2D` names as `fx/coin` in the level below; its sprite id `coin`
// comes from the records above, so both ids have to match across the strings.
const char* kCoin = R"({"template": "fx/coin", "root": {"name": "Coin",
  "components": [{"type": "SpriteRenderer", "sprite": "coin"}, {"type": "RewardParticle", "spriteRenderer": "."}]}})";

// Both bills rest at (0, -1) and may rise to 2; above 1.5 a bill is taken.
std::string Bill(const char* name) {
    // Only the name differs, so A and B lie exactly on top of each other. A bill has no collider,
    // which fits the tests starting touches away from it. The take line is the upper limit less
    // `completeOffset`: 2 - 0.5 = 1.5. Speed 100 over a 0.05 s step allows 5 units, more than the
    // 3 between the limits, so a bill catches up with the finger in one step.
    return std::string(R"({"name": ")") + name + R"(", "position": [0, -1, 0],
      "components": [{"type": "Animator", "controller": "ui/shown"}, {"type": "Rigidbody2D"},
                     {"type": "WalletBill", "rbody": ".", "speed": 100, "limitZ": 10, "myMinigame": "Minigames/Wallet",
                      "completeOffset": 0.5, "startingPos": [0, -1, 0], "limitsY": [-1, 2]}]})";
}

std::string LevelTemplate() {
    // References are paths from the template's root without its own name, and "." is the object
    // itself, so renaming a child means changing each path through it. Ranges with equal ends,
    // such as `quantity` [2, 2], take chance out of the test: each taken bill adds exactly two
    // coins.
    return R"({"template": "walletLevel", "root": {"name": "WalletLevel",
  "components": [{"type": "Animator", "controller": "ctl/level"},
                 {"type": "Level", "anmtr": ".", "rootScriptableLevel": "beat/root", "minigameHub": "Minigames",
                  "levelTutorial": "Tutorial"}],
  "children": [
    {"name": "Tutorial", "components": [{"type": "Tutorial", "elements": ["Tutorial/Drag", "Tutorial/Pull"]}],
     "children": [{"name": "Drag"}, {"name": "Pull"}]},
    {"name": "Minigames", "components": [{"type": "MinigameHub", "elements": ["Minigames/Wallet"]}],
     "children": [
      {"name": "Wallet", "active": false,
       "components": [{"type": "Animator", "controller": "ui/shown"},
                      {"type": "WalletMinigame", "bills": ["Minigames/Wallet/Bills/A", "Minigames/Wallet/Bills/B"],
                       "particleEmmiter": "Minigames/Wallet/Fx", "reminder": "Minigames/Wallet/Reminder"}],
       "children": [
        {"name": "Bills", "children": [)" +
           Bill("A") + ", " + Bill("B") + R"(]},
        {"name": "Fx", "position": [0, 1, 0],
         "components": [{"type": "RewardParticles2D", "particleTemplate": "fx/coin", "parent": "Minigames/Wallet/Fx",
                         "quantity": [2, 2], "lifetime": [0.5, 0.5], "startSpeed": [0, 0], "willSend": true,
                         "sendDelay": [0.2, 0.2]}]},
        {"name": "Reminder", "components": [{"type": "Reminder", "delay": 2, "reminder": "Minigames/Wallet/Reminder/Hint"}],
         "children": [{"name": "Hint", "active": false}]}]}]}]}})";
}

// `LevelManager` brings in the wallet level through the template name in `rootLevels`. The
// counter's text sits on its own child, `Amount`, and that child is the object the coins are aimed
// at.
const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "UI", "components": [{"type": "Canvas"},
                                {"type": "UIManager", "gameplayWindow": "UI/HUD", "normalCurrencyCounter": "UI/Money"}],
   "children": [
    {"name": "HUD", "components": [{"type": "Animator", "controller": "ui/shown"},
                                   {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "lightFade": "UI/HUD/Fade"}],
     "children": [{"name": "Fade", "components": [{"type": "Animator", "controller": "ui/shown"}]}]},
    {"name": "Money",
     "components": [{"type": "Animator", "controller": "ui/shown"},
                    {"type": "CurrencyCounter", "anmtrWindow": "UI/Money", "txtCurrency": "UI/Money/Amount"}],
     "children": [{"name": "Amount", "components": [{"type": "RectTransform", "anchoredPosition": [300, 800]},
                                                    {"type": "Text"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["walletLevel"]}]}]}})";

// One whole game per test: the constructor builds it up to the first frame, `WaitForFirstBill`
// carries it to the point where touches count, and the touch helpers then advance it one frame per
// event.
class WalletGame {
public:
    explicit WalletGame(int savedMoney = 0)
        : engine(EngineConfig{.frameTime = 0.05f, .fixedDeltaTime = 0.05f, .maxFrameTime = 1}) {
        // The instances are static and outlast a single game, so they are cleared here and again
        // in the destructor; otherwise a second game in the same process would start with pointers
        // into the first.
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        EventLog::Set(&events);
        // Saved before the game is instantiated; the 11 comes back as the "011" at the front of
        // the event name the first test expects.
        SaveManager::SaveCurrentLevel(11);
        SaveManager::SaveTotalCurrency(Currency::Regular, savedMoney);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/coin.json", kCoin);
        files.Add("content/level.json", LevelTemplate());
        files.Add("content/game.json", kGame);
        auto loaded = Content::Load(files, "content");
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        // A constructor cannot use the ASSERT macros, so a failed load returns early and leaves
        // `wallet` null. That is why each test begins by asserting that `wallet` is set.
        if (!loaded.ok()) return;
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        // One frame is enough for the level to exist, while the wallet itself stays inactive until
        // the timeline reaches 0.1 s.
        engine.Step();
        level = LevelManager::instance->currentLevel.get();
        EXPECT_NE(level, nullptr);
        GameObject* o = level ? level->gameObject().Find("Minigames/Wallet") : nullptr;
        wallet = ComponentOn<WalletMinigame>(o);
        if (!wallet) return;
        a = ComponentOn<WalletBill>(o->Find("Bills/A"));
        b = ComponentOn<WalletBill>(o->Find("Bills/B"));
        counter = UIManager::instance->normalCurrencyCounter.get();
    }
    ~WalletGame() {
        // This body runs before the members are destroyed, so the log is detached while `events`
        // still exists and the statics are cleared before the engine goes.
        EventLog::Set(nullptr);
        Level::instance = nullptr;
        LevelManager::instance = nullptr;
        UIManager::instance = nullptr;
    }

    // The panel came in and, 0.6 s later, the first bill is waiting.
    void WaitForFirstBill() {
        ASSERT_TRUE(engine.RunUntil([&] { return wallet->gameObject().activeInHierarchy(); }, 10));
        // Eleven frames are 0.55 s, just short of the wait; two more make 0.65 s, just past it.
        // Checking both sides pins the delay without depending on the exact frame. A failed ASSERT
        // leaves only this helper, not the test that called it.
        engine.RunFrames(11);
        ASSERT_FALSE(a->isSubscribed);
        engine.RunFrames(2);
        ASSERT_TRUE(a->isSubscribed);
    }

    // Needs the main camera, so it works only once the game has been instantiated.
    static Vec2 Screen(Vec2 world) { return Camera::main()->WorldToScreenPoint({world.x, world.y, 0}).xy(); }
    InputQueue& queue() { return engine.Get<InputSystem>()->queue(); }
    // Each touch helper queues one event and steps one frame, so began, moved and lifted reach the
    // gesture code in separate frames.
    void Down(Vec2 world) {
        queue().TouchDown(0, Screen(world));
        engine.Step();
    }
    void MoveTo(Vec2 world) {
        queue().TouchMove(0, Screen(world));
        engine.Step();
    }
    void Up() {
        queue().TouchUp(0);
        engine.Step();
    }
    // A fresh touch from below the wallet up past the top limit.
    void PullOut() {
        // The finger ends at 4, the bill is held at its limit of 2, and 2 is above 1.5, so the
        // bill is taken during the move, one frame before the lift.
        Down({1, -2});
        MoveTo({1, 4});
        Up();
    }

    // Reads the animator on the component's own object; wallet, bills and counter all use the
    // `ui/shown` controller, so one helper serves them all.
    static bool Shown(Component* c) { return c->GetComponent<Animator>()->GetBool("isShown"); }
    bool LightFadeShown() const { return UIManager::instance->gameplayWindow->lightFade->GetBool("isShown"); }
    GameObject* Find(const char* path) const { return level->gameObject().Find(path); }
    const std::string& CounterText() const { return counter->txtCurrency->text; }
    RewardParticles2D* Fx() const { return ComponentOn<RewardParticles2D>(Find("Minigames/Wallet/Fx")); }
    std::vector<std::string> CustomEvents() const {
        std::vector<std::string> names;
        const std::string key = "\"name\":\"";
        // Keeps only lines of kind "custom" and cuts out the text between the name key and the
        // next quote, in logged order.
        for (const std::string& l : events.lines()) {
            if (l.find("\"kind\":\"custom\"") == std::string::npos) continue;
            size_t at = l.find(key) + key.size();
            names.push_back(l.substr(at, l.find('"', at) - at));
        }
        return names;
    }

    // Members are destroyed in reverse order: `content` goes before `engine`, and the temporary
    // store goes last, after everything that may still use it.
    TempStore temp;
    MemoryEventLog events;
    Engine engine;
    std::unique_ptr<Content> content;
    // Plain pointers into the running scene, valid only while this game lives; they stay null if
    // the constructor returned early.
    GameObject* root = nullptr;
    Level* level = nullptr;
    WalletMinigame* wallet = nullptr;
    WalletBill* a = nullptr;
    WalletBill* b = nullptr;
    CurrencyCounter* counter = nullptr;
};

// Compares within 1e-4 and prints the other axis on failure, so one message shows the whole
// position.
void ExpectAt(const WalletBill* bill, Vec2 want) {
    const Vec3 p = bill->transform().position();
    EXPECT_NEAR(p.x, want.x, 1e-4f) << bill->gameObject().name << " y " << p.y;
    EXPECT_NEAR(p.y, want.y, 1e-4f) << bill->gameObject().name << " x " << p.x;
}

using Names = std::vector<std::string>;
const Vec2 kRest{0, -1};

TEST(WalletTest, TwoBillsPayAHundredInTheStoreAtOnceAndTheLastReleasesTheLevel) {
    WalletGame g(30);
    ASSERT_NE(g.wallet, nullptr);
    g.WaitForFirstBill();
    EXPECT_TRUE(g.level->paused);
    EXPECT_TRUE(WalletGame::Shown(g.wallet));
    EXPECT_TRUE(g.LightFadeShown());
    EXPECT_TRUE(WalletGame::Shown(g.counter));
    EXPECT_FALSE(g.b->isSubscribed);
    EXPECT_EQ(g.Fx()->target.get(), &g.counter->txtCurrency->gameObject());

    // The finger lands off to the side: the bill follows its height only, and
    // the level's pull hint goes.
    g.Down({3, -3});
    EXPECT_FALSE(g.Find("Tutorial/Pull")->activeSelf());
    EXPECT_TRUE(g.Find("Tutorial/Drag")->activeSelf());
    g.MoveTo({-2, 0.5f});
    ExpectAt(g.a, {0, 0.5f});
    ExpectAt(g.b, kRest);  // not current: untouched

    // Pulled far above the top: held at the top and taken in that frame.
    g.MoveTo({4, 5});
    ExpectAt(g.a, {0, 2});
    EXPECT_FALSE(g.a->isSubscribed);
    EXPECT_FALSE(WalletGame::Shown(g.a));
    EXPECT_EQ(g.wallet->currentBill, 1);
    // Each bill pays 50: the saved 30 becomes 80 here and 130 after the second.
    EXPECT_EQ(SaveManager::LoadCurrency(Currency::Regular), 80);
    EXPECT_EQ(g.Fx()->particles.size(), 2u);
    EXPECT_TRUE(g.b->isSubscribed);
    EXPECT_TRUE(g.level->paused);

    // The second bill missed this touch's start: it stays put, and the lift
    // only glides it back to where it is.
    g.MoveTo({0, 1});
    g.MoveTo({0, 3});
    ExpectAt(g.b, kRest);
    g.Up();
    EXPECT_FALSE(g.b->isSubscribed);
    // Three frames, 0.15 s, cover the 0.1 s glide during which the bill ignores touches.
    g.engine.RunFrames(3);
    EXPECT_TRUE(g.b->isSubscribed);
    ExpectAt(g.b, kRest);

    // A new touch takes it: the store holds the total while the text still counts.
    g.PullOut();
    EXPECT_EQ(SaveManager::LoadCurrency(Currency::Regular), 130);
    // Reads the key from the store itself rather than through `SaveManager`, so the total is known
    // to have been written.
    EXPECT_EQ(g.temp.store().GetInt("RegularCurrency"), 130);
    EXPECT_NE(g.CounterText(), "130");
    // The first burst is still there: nine frames, 0.45 s, have passed since it, under the coins'
    // 0.5 s lifetime.
    EXPECT_EQ(g.Fx()->particles.size(), 4u);
    EXPECT_FALSE(g.level->paused);
    EXPECT_EQ(g.level->noGivenItems, 1);
    EXPECT_EQ(g.CustomEvents(), Names{"011_1_WalletMinigame"});
    EXPECT_FALSE(g.LightFadeShown());
    EXPECT_FALSE(WalletGame::Shown(g.wallet));
    EXPECT_FALSE(g.b->isSubscribed);

    // Long enough for the text to finish counting and for the timeline to run on from 0.1 s to its
    // switch-off at 0.5 s.
    g.engine.RunSeconds(1.1f);
    EXPECT_EQ(g.CounterText(), "130");
    EXPECT_FALSE(g.wallet->gameObject().activeInHierarchy());  // the timeline went on
    EXPECT_EQ(g.CustomEvents().size(), 1u);
}

TEST(WalletTest, BillHeldBelowTheTakeLineStaysInItsLimitsAndGlidesBackWhenLetGo) {
    struct Case {
        const char* what;
        float fingerY;
        float billY;
    };
    // -4 is held at the lower limit of -1, and 0.5 is followed as is. 1.5 shows that a bill must
    // be strictly above the line to be taken; it maps to the whole pixel 960 + 192 * 1.5 = 1248,
    // so rounding does not tip it over.
    const Case cases[] = {
        {"far below the wallet", -4, -1},
        {"halfway up", 0.5f, 0.5f},
        {"exactly on the take line", 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WalletGame g;
        ASSERT_NE(g.wallet, nullptr);
        g.WaitForFirstBill();
        g.Down({2, -2});
        g.MoveTo({2, c.fingerY});
        // One more frame with the finger still, to show that holding a bill below or on the line
        // neither moves nor takes it.
        g.engine.Step();
        ExpectAt(g.a, {0, c.billY});
        EXPECT_TRUE(g.a->isSubscribed);
        EXPECT_EQ(g.wallet->currentBill, 0);

        g.Up();
        EXPECT_FALSE(g.a->isSubscribed);
        g.engine.Step();
        g.engine.Step();  // 0.1 s: the glide ends and the bill takes touches again
        EXPECT_TRUE(g.a->isSubscribed);
        // The bill takes touches again one step before its last move lands, so its position is
        // checked only after this third step.
        g.engine.Step();
        ExpectAt(g.a, kRest);
        EXPECT_EQ(SaveManager::LoadCurrency(Currency::Regular), 0);

        // It may be pulled again without limit.
        g.PullOut();
        EXPECT_EQ(g.wallet->currentBill, 1);
        EXPECT_EQ(SaveManager::LoadCurrency(Currency::Regular), 50);
    }
}

TEST(WalletTest, ReminderNudgesFromTheSecondBillOnly) {
    WalletGame g;
    ASSERT_NE(g.wallet, nullptr);
    GameObject* hint = g.Find("Minigames/Wallet/Reminder/Hint");
    g.WaitForFirstBill();
    // Longer than the reminder's delay of 2 s, so a reminder running for the first bill would have
    // shown by now.
    g.engine.RunSeconds(3);
    EXPECT_FALSE(hint->activeSelf());

    g.PullOut();
    // The lift inside `PullOut` already used 0.05 s after the take, so this reaches 1.85 s, still
    // under the delay of 2; the next 0.3 s brings it to 2.15.
    g.engine.RunSeconds(1.8f);
    EXPECT_FALSE(hint->activeSelf());
    g.engine.RunSeconds(0.3f);
    EXPECT_TRUE(hint->activeSelf());

    // The last bill stops it for good.
    g.PullOut();
    EXPECT_FALSE(hint->activeSelf());
    // Again longer than the delay, so a timer restarted by the last bill would show the hint here.
    g.engine.RunSeconds(3);
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
}  // namespace mw::test
