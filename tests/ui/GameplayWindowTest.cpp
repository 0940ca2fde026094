/*
 * Builds a whole HUD from JSON held in memory and checks how its window fills option buttons,
 * switches haptics, times the side bar and shows its panels. SetUp resets the static state,
 * installs a recorder for haptics, loads the content and keeps raw pointers into the created HUD.
 * Tests then call the window, or press its button, and read the result from images, texts,
 * animator flags, captured log lines or the recorder. Timed behaviour needs engine steps, while
 * the option setters take effect at once. A second component with static setters is checked
 * against the same rules on a second HUD.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedback/VibrationManager.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/HapticsRecorder.h"
#include "ui/GameplayWindow.h"
#include "ui/UIManagerVersionZorv.h"

namespace mw::test {
namespace {

// Paths in the component start at the HUD's root, not at the button, so the result fits only below
// the HUD's "Options" child. For "Option0" the icon path becomes "Options/Option0/Icon".
std::string OptionButton(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "OptionUI", "icon": "Options/)" + name + R"(/Icon", "button": "Options/)" + name +
           R"(", "txtTag": "Options/)" + name + R"(/Tag"},
        {"type": "Button"}],
      "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                   {"name": "Tag", "components": [{"type": "Text"}]}]})";
}

// The window lists the two option buttons, while the stand-alone component lists the icon images
// inside those same buttons, so both write to the same pictures. The haptics image starts with a
// sprite of its own, which lets a test tell "never toggled" from on and off.
std::string HudTemplate() {
    return R"({"template": "hud", "root": {
  "name": "HUD",
  "components": [{"type": "Animator", "controller": "ui/shown"},
    {"type": "GameplayWindow", "anmtrWindow": "", "lightFade": "Light", "txtLevel": "Badge/Level",
     "optionsHolder": "Options", "options": ["Options/Option0", "Options/Option1"],
     "inventoryHolder": "Inventory", "newItemSidebar": "Sidebar/Icon", "itemSidebar": "Sidebar",
     "hapticsButton": "Haptics", "hapticsON": "ui/on", "hapticsOFF": "ui/off"},
    {"type": "UIManagerVersionZorv", "optionsButtons": ["Options/Option0/Icon", "Options/Option1/Icon"]}],
  "children": [
    {"name": "Light", "components": [{"type": "Animator", "controller": "ui/shown"}]},
    {"name": "Badge", "children": [{"name": "Level", "components": [{"type": "Text", "text": "LVL 3"}]}]},
    {"name": "Options", "components": [{"type": "Animator", "controller": "ui/shown"}],
     "children": [)" + OptionButton("Option0") + ", " + OptionButton("Option1") + R"(]},
    {"name": "Inventory", "components": [{"type": "Animator", "controller": "ui/shown"}]},
    {"name": "Sidebar", "components": [{"type": "Animator", "controller": "ui/shown"}],
     "children": [{"name": "Icon", "components": [{"type": "Image"}]}]},
    {"name": "Haptics", "components": [{"type": "Image", "sprite": "ui/template"},
      {"type": "Button", "onClick": [{"target": "", "component": "GameplayWindow", "op": "ToggleHaptics"}]}]}]}})";
}

const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "Sprite", "id": "ui/on", "size": [1, 1]}, {"type": "Sprite", "id": "ui/off", "size": [1, 1]},
  {"type": "Sprite", "id": "ui/template", "size": [1, 1]},
  {"type": "Sprite", "id": "a", "size": [1, 1]}, {"type": "Sprite", "id": "b", "size": [1, 1]},
  {"type": "Sprite", "id": "c", "size": [1, 1]}]})";

// Frames of a quarter second: the side bar's 0.75 s and 2 s are whole frames.
class GameplayWindowTest : public ::testing::Test {
protected:
    // A quarter is exact in binary floating point, so summed frame times reach 0.75 and 2 without
    // rounding error and the expected frames cannot slip by one.
    GameplayWindowTest() : engine(EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 0.25f, .maxFrameTime = 1}) {}

    void SetUp() override {
        // These statics outlive a test, so they are reset before the HUD is created; otherwise a
        // test could start with the switch off or with a pointer to an object of an earlier test.
        VibrationManager::vibrationsEnabled = true;
        VibrationManager::Instance = nullptr;
        UIManagerVersionZorv::instance = nullptr;
        Haptics::Set(&haptics);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/hud.json", HudTemplate());
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        hud = Instantiate(*content->FindTemplate("hud"));
        window = hud->GetComponent<GameplayWindow>();
        for (int i = 0; i < 2; ++i) buttons[i] = window->options[i].get();
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so the global pointer to it
        // must be dropped first.
        Haptics::Set(nullptr);
        VibrationManager::vibrationsEnabled = true;
    }

    // The tests compare sprites by address, which works because they ask the same content for the
    // same id.
    const Sprite* S(const char* id) { return content->Get<Sprite>(id); }
    bool Shown(const char* child) { return hud->Find(child)->GetComponent<Animator>()->GetBool("isShown"); }
    Image* Icon(int i) { return buttons[i]->icon.get(); }

    // Puts a stale picture and caption on both buttons, as a previous decision would.
    void Stale() {
        // Sprite "c" is never the expected new picture of a button in the tests that call this, so
        // a button still showing it was left alone. White and active are set as well, since an
        // earlier case may have cleared or hidden a button.
        for (OptionUI* b : buttons) {
            Icon(b == buttons[0] ? 0 : 1)->sprite = S("c");
            b->icon->color = Color::White();
            b->txtTag->text = "old";
            b->gameObject().SetActive(true);
        }
    }

    Engine engine;
    HapticsRecorder haptics;
    std::unique_ptr<Content> content;
    GameObject* hud = nullptr;
    GameplayWindow* window = nullptr;
    OptionUI* buttons[2] = {};
};

Option MakeOption(const Sprite* icon, std::string tag) {
    Option o;
    o.icon = icon;
    o.tag = std::move(tag);
    return o;
}

// Common start of the message for a list of the wrong length; the tests add the given count and
// the number of places.
const char* kCountMessage2 = "You supplied a different number of sprites than required. You tried to apply ";

TEST_F(GameplayWindowTest, OptionRecordsFillTheButtonsAndHideTheRest) {
    struct Case {
        const char* name;
        std::vector<Option> records;
        const char* message;  // nullptr: none
        bool active1;
        const char* tag0;
        const char* tag1;
    };
    // One record for two buttons fills the first and hides the second, whose caption stays "old"
    // because it is not rewritten. Of three records the third, "Fight", has no button and is
    // dropped. Both mismatches log one info line, and an exact match logs nothing.
    std::vector<Case> cases = {
        {"oneRecord", {MakeOption(S("a"), "Run")},
         "You supplied a different number of sprites than required. You tried to apply 1 sprites when there are 2 places.",
         false, "Run", "old"},
        {"threeRecords", {MakeOption(S("a"), "Run"), MakeOption(S("b"), "Hide"), MakeOption(S("c"), "Fight")},
         "You supplied a different number of sprites than required. You tried to apply 3 sprites when there are 2 places.",
         true, "Run", "Hide"},
        {"twoRecords", {MakeOption(S("a"), "Run"), MakeOption(S("b"), "Hide")}, nullptr, true, "Run", "Hide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stale();
        // Created anew for each case, so the line count below covers this call alone.
        LogCapture log;
        window->SetOptionImage(c.records);
        if (c.message) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
            EXPECT_EQ(log.lines()[0].text, c.message);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        EXPECT_TRUE(buttons[0]->gameObject().activeSelf());
        EXPECT_EQ(Icon(0)->sprite, S("a"));
        EXPECT_TRUE(Icon(0)->color == Color::White());
        EXPECT_EQ(buttons[0]->txtTag->text, c.tag0);
        EXPECT_EQ(buttons[1]->gameObject().activeSelf(), c.active1);
        EXPECT_EQ(buttons[1]->txtTag->text, c.tag1);
        // The picture of a hidden button is not part of the rule, so it is checked only when the
        // button is active.
        if (c.active1) {
            EXPECT_EQ(Icon(1)->sprite, S("b"));
        }
    }
}

TEST_F(GameplayWindowTest, OptionWithoutIconShowsAnInvisiblePictureAndItsCaption) {
    Stale();
    // The missing icon empties the picture and makes it transparent, but the button stays active
    // and its caption is still written.
    window->SetOptionImage(std::vector<Option>{MakeOption(nullptr, "Wait"), MakeOption(S("b"), "Go")});
    EXPECT_TRUE(buttons[0]->gameObject().activeSelf());
    EXPECT_EQ(Icon(0)->sprite, nullptr);
    EXPECT_TRUE(Icon(0)->color == Color::Clear());
    EXPECT_EQ(buttons[0]->txtTag->text, "Wait");
}

TEST_F(GameplayWindowTest, IndexOutsideTheButtonsWarnsAndChangesNothing) {
    Stale();
    // The nearest values outside the valid range of 0 to 1, one on each side.
    for (int index : {-1, 2}) {
        LogCapture log;
        window->SetOptionImage(index, S("a"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.lines()[0].text, "Error, you tried to add a sprite into an index outside of bounds. Index: " +
                                           std::to_string(index) + ", length: 2");
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Icon(i)->sprite, S("c"));
            EXPECT_TRUE(Icon(i)->color == Color::White());
        }
    }
    LogCapture log;
    window->SetOptionImage(1, nullptr);  // in range: the picture rule, no message
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(Icon(1)->sprite, nullptr);
    EXPECT_TRUE(Icon(1)->color == Color::Clear());
    // A real sprite after an empty one must also bring the colour back to white, or the picture
    // would stay invisible.
    window->SetOptionImage(1, S("b"));
    EXPECT_EQ(Icon(1)->sprite, S("b"));
    EXPECT_TRUE(Icon(1)->color == Color::White());
}

TEST_F(GameplayWindowTest, SpriteListFillsAsManyButtonsAsBothSidesHave) {
    Stale();
    LogCapture log;
    // A list of one null sprite writes button 0 only. Unlike the form that takes records, this one
    // does not hide the buttons left over, so button 1 stays active with its old picture.
    window->SetOptionImage(std::vector<const Sprite*>{nullptr});
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string(kCountMessage2) + "1 sprites when there are 2 places."));
    EXPECT_TRUE(Icon(0)->color == Color::Clear());
    EXPECT_EQ(Icon(1)->sprite, S("c"));  // not touched
    EXPECT_TRUE(buttons[1]->gameObject().activeSelf());

    log.Clear();
    // Only the first two sprites have a place; the third is dropped and the message gives the full
    // count of 3.
    window->SetOptionImage(std::vector<const Sprite*>{S("a"), S("b"), S("c")});
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string(kCountMessage2) + "3 sprites when there are 2 places."));
    EXPECT_EQ(Icon(0)->sprite, S("a"));
    EXPECT_EQ(Icon(1)->sprite, S("b"));

    log.Clear();
    window->SetOptionImage(std::vector<const Sprite*>{S("b"), S("a")});
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(Icon(0)->sprite, S("b"));
}

TEST_F(GameplayWindowTest, StandAloneSetterFollowsTheSameRules) {
    LogCapture log;
    UIManagerVersionZorv::SetOptionImage(0, S("a"));  // before any was created: nothing
    EXPECT_TRUE(log.lines().empty());

    GameObject* other = Instantiate(*content->FindTemplate("hud"));
    // After a second HUD is created the static instance is that HUD's component, so the static
    // calls below write to its images.
    ASSERT_EQ(UIManagerVersionZorv::instance.get(), other->GetComponent<UIManagerVersionZorv>());
    Image* own[2] = {other->Find("Options/Option0/Icon")->GetComponent<Image>(),
                     other->Find("Options/Option1/Icon")->GetComponent<Image>()};
    UIManagerVersionZorv::SetOptionImage(2, S("a"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Error, you tried to add a sprite into an index outside of bounds. Index: 2, length: 2"));
    UIManagerVersionZorv::SetOptionImage(1, S("b"));
    EXPECT_EQ(own[1]->sprite, S("b"));
    // Three sprites for two places: the null clears the first image, "a" replaces the "b" set
    // above, and "c" is dropped.
    UIManagerVersionZorv::SetOptionImage(std::vector<const Sprite*>{nullptr, S("a"), S("c")});
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string(kCountMessage2) + "3 sprites when there are 2 places."));
    EXPECT_TRUE(own[0]->color == Color::Clear());
    EXPECT_EQ(own[1]->sprite, S("a"));
    EXPECT_EQ(Icon(1)->sprite, nullptr);  // the first HUD's images are not its own
}

TEST_F(GameplayWindowTest, HapticsButtonTurnsOffSilentlyAndOnWithOneSuccessHaptic) {
    // The manager must exist for the success haptic to be played; the test after this one covers
    // the switch without it.
    engine.scene().CreateObject("haptics")->AddComponent<VibrationManager>();
    Button* press = hud->Find("Haptics")->GetComponent<Button>();
    Image* look = window->hapticsButton.get();
    // Creating the HUD does not set the on or off look; only a toggle does.
    EXPECT_EQ(look->sprite, S("ui/template"));

    press->Press();
    engine.Step();
    EXPECT_FALSE(VibrationManager::vibrationsEnabled);
    EXPECT_EQ(look->sprite, S("ui/off"));
    EXPECT_EQ(haptics.total(), 0u);

    press->Press();
    // Several frames pass before the count, so a haptic played late or a second time would show up
    // in the total.
    engine.RunFrames(4);
    EXPECT_TRUE(VibrationManager::vibrationsEnabled);
    EXPECT_EQ(look->sprite, S("ui/on"));
    ASSERT_EQ(haptics.total(), 1u);
    EXPECT_EQ(haptics.played()[0].type, HapticTypes::Success);
    EXPECT_FALSE(haptics.played()[0].transient);
}

TEST_F(GameplayWindowTest, HapticsSwitchWorksWithoutAHapticsManager) {
    // Two toggles go off and on again; flag and picture follow although nothing is played.
    window->ToggleHaptics();
    window->ToggleHaptics();
    EXPECT_TRUE(VibrationManager::vibrationsEnabled);
    EXPECT_EQ(window->hapticsButton->sprite, S("ui/on"));
    EXPECT_EQ(haptics.total(), 0u);
}

TEST_F(GameplayWindowTest, SideBarShowsAfterThreeQuartersOfASecondForTwoSeconds) {
    std::string timeline;
    // Adds one character for each frame, so the character at index i tells whether the bar was
    // shown after frame i + 1 of the timeline.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            timeline += Shown("Sidebar") ? '1' : '0';
        }
    };
    // The icon changes at once, before the bar appears. The wait of 0.75 s takes three frames and
    // the 2 s take eight, which gives two zeros, eight ones for frames 3 to 10, and zeros from
    // frame 11.
    window->ShowNewItemSideBar(S("a"));
    EXPECT_EQ(window->newItemSidebar->sprite, S("a"));
    run(12);
    // Shown at 0.75 s (frame 3), hidden at 2.75 s (frame 11).
    EXPECT_EQ(timeline, "001111111100");

    // A second item inside the first one's time: the latest icon shows and
    // each routine keeps its own schedule.
    timeline.clear();
    window->ShowNewItemSideBar(S("a"));
    run(2);
    // Called at frame 2, so this routine shows the bar at frame 5, when it is already visible, and
    // hides it at frame 13, when the first routine has hidden it at frame 11.
    window->ShowNewItemSideBar(S("b"));
    EXPECT_EQ(window->newItemSidebar->sprite, S("b"));
    run(12);
    // The first routine hides the bar 2.75 s after its call, although the
    // second item's time runs for another half second.
    EXPECT_EQ(timeline, "00" "11111111" "0000");
}

TEST_F(GameplayWindowTest, HoldersAndBadgeFollowTheirCalls) {
    struct Case {
        const char* name;
        void (GameplayWindow::*call)();
        const char* holder;
        bool shown;
    };
    // Order matters: each hide row follows the show row of the same holder, so there is something
    // to hide.
    const Case cases[] = {
        {"showOptions", &GameplayWindow::ShowOptions, "Options", true},
        {"hideOptions", &GameplayWindow::HideOptions, "Options", false},
        {"showInventory", &GameplayWindow::ShowInventory, "Inventory", true},
        {"hideInventory", &GameplayWindow::HideInventory, "Inventory", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (window->*c.call)();
        EXPECT_EQ(Shown(c.holder), c.shown);
    }
    // None of the calls above may reach the animators of the other parts.
    EXPECT_FALSE(Shown("Sidebar"));
    EXPECT_FALSE(Shown("Light"));

    // The switch acts on the badge, the parent of the level text. The text keeps its own active
    // flag and only disappears along with its parent.
    window->ToggleLevelIndicator(false);
    EXPECT_FALSE(hud->Find("Badge")->activeSelf());
    EXPECT_TRUE(window->txtLevel->gameObject().activeSelf());
    window->ToggleLevelIndicator(true);
    EXPECT_TRUE(hud->Find("Badge")->activeInHierarchy());
}

}  // namespace
}  // namespace mw::test
