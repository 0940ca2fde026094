// Reminders and the HUD's three of them, at half-second frames so that a
// 3 s delay is six frames.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/services/MemoryEventLog.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "tests/support/TempStore.h"
#include "ui/GameplayWindow.h"
#include "ui/Reminder.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// The two beats differ in the one thing the reminder tests need, the number of options:
// "beats/one" offers one, "beats/two" offers two. Each controller has a single state and no
// transitions, so its bool parameter is all a test has to look at.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "ui/nudge", "parameters": [{"name": "OptionChosen", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "ScriptableLevel", "id": "beats/one", "optionSelections": {"options": [{"tag": "Go"}]}},
  {"type": "ScriptableLevel", "id": "beats/two", "optionSelections": {"options": [{"tag": "Go"}, {"tag": "Stay"}]}}]})";

// A bare level with no beat of its own. It exists so that the LevelManager has a current level; a
// test that needs a beat sets one on it directly.
const char* kLevel = R"({"template": "level", "root": {"name": "Level", "components": [{"type": "Level"}]}})";

// A reminder on an object that stays active; its hint is a hidden child.
std::string ReminderObject(const char* name, bool animated) {
    // The hint starts inactive, so a '1' in a run can only come from the reminder having shown it.
    // Only the animated kind gets an Animator, and with it the "OptionChosen" parameter.
    std::string hint = std::string(R"({"name": "Hint", "active": false)") +
                       (animated ? R"(, "components": [{"type": "Animator", "controller": "ui/nudge"}])" : "") + "}";
    // The references are full paths built from the name: "WalletReminder" gives
    // "UI/HUD/WalletReminder/Hint". They hold only for an object placed directly under the HUD,
    // and "anmtr" is left out when the hint has no Animator to point at.
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Reminder", "delay": 3, "reminder": "UI/HUD/)" +
           name + R"(/Hint")" + (animated ? std::string(R"(, "anmtr": "UI/HUD/)") + name + R"(/Hint")" : "") +
           R"(}], "children": [)" + hint + "]}";
}

// Paths start below the root, so they begin with "UI" and not "Game". Renaming or moving an object
// here means changing the references in the components and the paths the tests look up.
std::string Game() {
    return R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "UIManager", "gameplayWindow": "UI/HUD"}],
   "children": [
    {"name": "HUD", "components": [{"type": "GameplayWindow", "optionsHolder": "UI/HUD/Options",
       "reminder": "UI/HUD/OptionReminder", "inventoryReminder_Wallet": "UI/HUD/WalletReminder",
       "inventoryReminder_Chips": "UI/HUD/ChipsReminder"}],
     "children": [{"name": "Options", "components": [{"type": "Animator", "controller": "ui/shown"}]}, )" +
           ReminderObject("OptionReminder", true) + ", " + ReminderObject("WalletReminder", false) + ", " +
           ReminderObject("ChipsReminder", false) + R"(]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level"]}]}]}})";
}

// Builds a small game from records held in memory, runs one frame so that its level is loaded, and
// keeps pointers to the HUD and its option reminder. Tests then start and stop reminders and count
// frames with Run.
class ReminderTest : public ::testing::Test {
protected:
    // Half a second is exact in binary, so six frames add up to exactly 3 s and the hint falls on
    // the sixth frame with no rounding. The largest frame time is kept above the frame time so
    // that it does not cut a step short.
    ReminderTest() : engine(EngineConfig{.frameTime = 0.5f, .fixedDeltaTime = 0.5f, .maxFrameTime = 1}) {}

    void SetUp() override {
        // These pointers are static and outlast a test, so they are cleared before the new objects
        // are made; otherwise a test could meet the previous one's.
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        EventLog::Set(&events);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/level.json", kLevel);
        files.Add("content/game.json", Game());
        auto loaded = Content::Load(files, "content");
        // A fatal failure in SetUp keeps the test body from running, so a broken record is
        // reported here and no test goes on with null pointers.
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        engine.Step();  // the level loads
        hud = root->Find("UI/HUD")->GetComponent<GameplayWindow>();
        // The HUD's plain "reminder" field is the one bound to "OptionReminder" in the template.
        option = hud->reminder.get();
    }
    // The log is a member of the fixture, so it is withdrawn before it is destroyed.
    void TearDown() override { EventLog::Set(nullptr); }

    bool HintShown(const char* name) { return root->Find(std::string("UI/HUD/") + name + "/Hint")->activeSelf(); }
    // One character a frame: 1 when the hint is shown after that frame.
    std::string Run(const char* name, int frames) {
        std::string seen;
        for (int i = 0; i < frames; ++i) {
            // The frame runs before the look, so the nth character tells the state n half-seconds
            // after the call that came before.
            engine.Step();
            seen += HintShown(name) ? '1' : '0';
        }
        return seen;
    }

    TempStore store;
    MemoryEventLog events;
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    GameplayWindow* hud = nullptr;
    Reminder* option = nullptr;
};

TEST_F(ReminderTest, ShowsAfterItsDelayAndAStopHidesIt) {
    option->StartReminder();
    EXPECT_EQ(Run("OptionReminder", 8), "00000111");  // 3 s after the start
    option->StopReminder();
    // Read without a frame in between: a stop hides the hint at once.
    EXPECT_FALSE(HintShown("OptionReminder"));
    EXPECT_EQ(Run("OptionReminder", 8), "00000000");
}

TEST_F(ReminderTest, StoppedReminderNeverShowsAndARestartWaitsTheFullDelay) {
    option->StartReminder();
    EXPECT_EQ(Run("OptionReminder", 4), "0000");  // 2 s
    option->StopReminder();
    // Twelve frames are 6 s, twice the delay, so a wait that outlived the stop would show up here.
    EXPECT_EQ(Run("OptionReminder", 12), std::string(12, '0'));

    option->StartReminder();
    EXPECT_EQ(Run("OptionReminder", 7), "0000011");  // 3 s after the new start

    // Started again while it waits, the wait begins anew and a stop holds:
    // the earlier wait does not show the hint behind the caller's back.
    option->StopReminder();
    option->StartReminder();
    EXPECT_EQ(Run("OptionReminder", 2), "00");
    option->StartReminder();
    // Had the wait from the first start survived, its six frames would end on the fourth of these
    // and the run would read "000111".
    EXPECT_EQ(Run("OptionReminder", 6), "000001");  // 3 s after the latest start, not the first
    option->StopReminder();
    option->StartReminder();
    Run("OptionReminder", 2);
    option->StartReminder();
    // The stop has to end the wait of the second start and leave nothing of the first, though both
    // began before it.
    option->StopReminder();
    EXPECT_EQ(Run("OptionReminder", 12), std::string(12, '0'));
}

TEST_F(ReminderTest, OptionChosenTellsWhetherTheBeatHasOneOption) {
    Level* level = LevelManager::instance->currentLevel.get();
    ASSERT_NE(level, nullptr);
    Animator* nudge = option->anmtr.get();
    struct Case {
        const char* beat;  // nullptr: no current beat
        // Set to the opposite of the expected result, so the check passes only if the reminder
        // writes the value, false as well as true.
        bool start;        // the value before the hint shows
        bool chosen;
    };
    const Case cases[] = {{"beats/one", false, true}, {"beats/two", true, false}, {nullptr, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beat ? c.beat : "none");
        // The beat is swapped on the level directly, which spares the test from playing the story
        // up to it.
        level->currentScriptableLevel = c.beat ? content->Get<ScriptableLevel>(c.beat) : nullptr;
        // Hides the hint left showing by the case before, so that HintShown below speaks for this
        // start alone.
        option->StopReminder();
        nudge->SetBool("OptionChosen", c.start);
        option->StartReminder();
        Run("OptionReminder", 6);
        ASSERT_TRUE(HintShown("OptionReminder"));
        EXPECT_EQ(nudge->GetBool("OptionChosen"), c.chosen);
    }

    // Without a level loaded: shown, and "OptionChosen" false.
    LevelManager::instance->currentLevel = nullptr;
    option->StopReminder();
    // True beforehand, so the false read below must have been written when the hint showed.
    nudge->SetBool("OptionChosen", true);
    option->StartReminder();
    Run("OptionReminder", 6);
    EXPECT_TRUE(HintShown("OptionReminder"));
    EXPECT_FALSE(nudge->GetBool("OptionChosen"));
}

using GameplayWindowReminderTest = ReminderTest;

TEST_F(GameplayWindowReminderTest, OptionsShownRunTheOptionReminderAndHidingStopsIt) {
    hud->ShowOptions();
    EXPECT_TRUE(root->Find("UI/HUD/Options")->GetComponent<Animator>()->GetBool("isShown"));
    // The test never starts the reminder itself; showing the options does it, and the delay counts
    // from there.
    EXPECT_EQ(Run("OptionReminder", 7), "0000011");
    hud->HideOptions();
    EXPECT_FALSE(root->Find("UI/HUD/Options")->GetComponent<Animator>()->GetBool("isShown"));
    EXPECT_FALSE(HintShown("OptionReminder"));

    // Hidden before the delay: the hint never shows.
    hud->ShowOptions();
    // Three frames are 1.5 s, half the delay, so the options are hidden while the wait is still
    // running.
    Run("OptionReminder", 3);
    hud->HideOptions();
    EXPECT_EQ(Run("OptionReminder", 10), std::string(10, '0'));

    // The next decision waits the full delay again.
    hud->ShowOptions();
    EXPECT_EQ(Run("OptionReminder", 6), "000001");
    // The HUD has three reminders, and a decision may start only its own.
    EXPECT_FALSE(HintShown("WalletReminder"));
    EXPECT_FALSE(HintShown("ChipsReminder"));
}

TEST_F(GameplayWindowReminderTest, WalletAndChipsTogglesDriveOnlyTheirOwnReminder) {
    struct Case {
        const char* name;
        // A pointer to the member function lets both toggles go through the same steps.
        void (GameplayWindow::*toggle)(bool);
        const char* own;
        const char* other;
    };
    const Case cases[] = {
        {"wallet", &GameplayWindow::ToggleReminder_Wallet, "WalletReminder", "ChipsReminder"},
        {"chips", &GameplayWindow::ToggleReminder_Chips, "ChipsReminder", "WalletReminder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (hud->*c.toggle)(true);
        EXPECT_EQ(Run(c.own, 6), "000001");
        EXPECT_FALSE(HintShown(c.other));
        EXPECT_FALSE(HintShown("OptionReminder"));
        (hud->*c.toggle)(false);
        EXPECT_FALSE(HintShown(c.own));

        // Off before the delay: never shown.
        (hud->*c.toggle)(true);
        // Turned off after 1 s with 2 s still to wait; the eight frames that follow cover 4 s,
        // enough for a forgotten wait to end.
        Run(c.own, 2);
        (hud->*c.toggle)(false);
        EXPECT_EQ(Run(c.own, 8), std::string(8, '0'));
    }
}

}  // namespace
}  // namespace mw::test
