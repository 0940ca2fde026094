// Tutorial hint objects and the hand hints, at 10 frames per second so that
// each frame adds 0.1 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/Inventory.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/Accessibility.h"
#include "platform/services/MemoryEventLog.h"
#include "story/StoryRecords.h"
#include "ui/HandTutorial_ChipsDrag.h"
#include "ui/HandTutorial_WalletDrag.h"
#include "ui/Tutorial.h"
#include "ui/TutorialElement.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "ScriptableItem", "id": "items/chips", "itemName": "Chips"},
  {"type": "ScriptableItem", "id": "items/wallet", "itemName": "Wallet"}]})";

const char* kSlot = R"({"template": "slot", "root": {"name": "Slot",
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [120, 120]},
                 {"type": "Animator", "controller": "ui/shown"},
                 {"type": "ItemUI", "icon": "Icon", "anmtr": ""}],
  "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}})";

// A rectangle pinned to the canvas's bottom left, so that its screen
// position is its anchored position.
std::string Rect(const char* name, int x, int y, const std::string& more = "", bool active = true) {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + "]}" + more + "]}";
}

std::string Hand(const char* name, const char* type) {
    return Rect(name, 0, 0,
                std::string(R"(, {"type": "Image", "color": [1, 1, 1, 1]}, {"type": ")") + type +
                    R"(", "image": ".", "elementTransform": ".", "origin": "Hints/Start", "target": "Hints/Goal"})",
                false);
}

std::string UiTemplate() {
    return R"({"template": "ui", "root": {"name": "UI",
  "components": [{"type": "Canvas"}, {"type": "UIManager", "gameplayWindow": "HUD"}],
  "children": [
    {"name": "HUD", "components": [{"type": "GameplayWindow", "inventory": "HUD"},
                                   {"type": "Inventory", "uiParent": "HUD/Bar", "uiItemTemplate": "slot"}],
     "children": [{"name": "Bar"}]},
    {"name": "Hints", "components": [{"type": "Tutorial", "elements": ["Hints/Chips", "Hints/Wallet", "Hints/Hand"]}],
     "children": [)" +
           Rect("Start", 100, 200) + ", " + Rect("Goal", 600, 1200) + ", " + Hand("Chips", "HandTutorial_ChipsDrag") +
           ", " + Hand("Wallet", "HandTutorial_WalletDrag") + ", " + Hand("Hand", "TutorialElement") + "]}]}}";
}

// What a hand shows at the end of a frame.
struct Look {
    float alpha;
    Vec2 at;
};

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() : engine(EngineConfig{.frameTime = 0.1f}) {}

    void SetUp() override {
        UIManager::instance = nullptr;
        EventLog::Set(&events);  // slots send pickup events
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/slot.json", kSlot);
        files.Add("content/ui.json", UiTemplate());
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        ui = Instantiate(*content->FindTemplate("ui"));
        inventory = ui->Find("HUD")->GetComponent<Inventory>();
        tutorial = ui->Find("Hints")->GetComponent<Tutorial>();
        // One frame first, so that the frame time is what the hands read.
        engine.Step();
    }
    void TearDown() override { EventLog::Set(nullptr); }

    // Adds a slot as loading does, placed at (x, y).
    void Own(const char* item, float x, float y) {
        inventory->AddInventoryItem(content->Get<ScriptableItem>(item), nullptr, true, true);
        inventory->items.back().uiItem->GetComponent<RectTransform>()->anchoredPosition = {x, y};
    }

    GameObject* Element(int i) { return tutorial->elements[i].get(); }
    Look Now(GameObject* hand) {
        return {hand->GetComponent<Image>()->color.a, hand->GetComponent<RectTransform>()->ScreenPosition()};
    }
    std::vector<Look> Run(GameObject* hand, int frames) {
        std::vector<Look> seen;
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            seen.push_back(Now(hand));
        }
        return seen;
    }

    MemoryEventLog events;
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* ui = nullptr;
    Inventory* inventory = nullptr;
    Tutorial* tutorial = nullptr;
};

void ExpectLook(const Look& seen, float alpha, Vec2 at, const std::string& what) {
    EXPECT_NEAR(seen.alpha, alpha, 1e-6f) << what;
    EXPECT_NEAR(seen.at.x, at.x, 1e-3f) << what;
    EXPECT_NEAR(seen.at.y, at.y, 1e-3f) << what;
}

TEST_F(TutorialTest, HandFadesInGlidesFadesOutAndRepeats) {
    GameObject* hand = Element(2);
    hand->SetActive(true);
    TutorialElement* element = hand->GetComponent<TutorialElement>();
    element->SetUpAndGo(ui->Find("Hints/Start")->GetComponent<RectTransform>(),
                        ui->Find("Hints/Goal")->GetComponent<RectTransform>());
    const Vec2 from{100, 200}, to{600, 1200};
    auto along = [&](float t) { return Vec2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}; };

    // The first fade step runs at once, at the slot.
    ExpectLook(Now(hand), 0.4f, from, "start");

    std::vector<Look> seen = Run(hand, 19);
    std::vector<Look> want = {
        {0.8f, from}, {1, from}, {1, from},  // fade-in done after 0.3 s; the pass waits for it
    };
    for (int i = 1; i <= 10; ++i) want.push_back({1, along(i * 0.1f)});  // the glide: 1 s
    want.push_back({0.6f, to});
    want.push_back({0.2f, to});
    want.push_back({0, to});
    want.push_back({0, to});
    want.push_back({0.4f, from});  // back at the slot: the next pass
    want.push_back({0.8f, from});
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ExpectLook(seen[i], want[i].alpha, want[i].at, "frame " + std::to_string(i + 1));

    // The ends are exact, not merely near.
    EXPECT_EQ(seen[1].alpha, 1.0f);
    EXPECT_EQ(seen[12].at.x, to.x);
    EXPECT_EQ(seen[12].at.y, to.y);
    EXPECT_EQ(seen[15].alpha, 0.0f);
    EXPECT_EQ(seen[17].at.x, from.x);
    EXPECT_EQ(seen[17].at.y, from.y);

    // The colour is always white; only the opacity varies.
    Color c = hand->GetComponent<Image>()->color;
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
}

TEST_F(TutorialTest, TurningElementsOffStopsTheirHandsAndRepeatsHarmlessly) {
    Own("items/chips", 300, 50);
    GameObject* chips = Element(0);
    chips->SetActive(true);
    Run(chips, 6);  // gliding
    Look frozen = Now(chips);
    EXPECT_EQ(frozen.alpha, 1.0f);

    tutorial->TurnOffAllElements();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Element(i)->activeSelf()) << i;
    Run(chips, 20);
    ExpectLook(Now(chips), frozen.alpha, frozen.at, "stopped where it was");

    // Already off: nothing changes, nothing is logged.
    LogCapture log;
    tutorial->TurnOffAllElements();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Element(i)->activeSelf()) << i;
    EXPECT_TRUE(log.lines().empty());

    // Enabled again, the hand starts over at the slot.
    chips->SetActive(true);
    ExpectLook(Now(chips), 0.4f, {300, 50}, "restart");
}

TEST_F(TutorialTest, ChipsHandStartsFromTheLastChipsSlotOrTheTemplatesOrigin) {
    GameObject* chips = Element(0);
    // No chips owned: the template's origin.
    Own("items/wallet", 10, 10);
    chips->SetActive(true);
    ExpectLook(Now(chips), 0.4f, {100, 200}, "no chips");
    chips->SetActive(false);

    // Two chips: the later one in the bar's item list wins.
    Own("items/chips", 300, 50);
    Own("items/chips", 500, 60);
    chips->SetActive(true);
    ExpectLook(Now(chips), 0.4f, {500, 60}, "later chips");
    std::vector<Look> seen = Run(chips, 13);
    ExpectLook(seen.back(), 1, {600, 1200}, "glides to the template's target");
}

TEST_F(TutorialTest, WalletHandStartsFromTheFirstSlotAndShowsNothingWithoutOne) {
    GameObject* wallet = Element(1);
    // Empty bar: no hand, no failure, no pass running.
    {
        LogCapture log;
        wallet->SetActive(true);
        EXPECT_EQ(Now(wallet).alpha, 0.0f);
        Run(wallet, 30);
        EXPECT_EQ(Now(wallet).alpha, 0.0f);
        EXPECT_TRUE(log.lines().empty());
        wallet->SetActive(false);
    }
    // Each enabling reads the bar afresh: the first item, whatever it is.
    Own("items/wallet", 250, 40);
    Own("items/chips", 400, 40);
    wallet->SetActive(true);
    ExpectLook(Now(wallet), 0.4f, {250, 40}, "first item");
}

// A hint is said once each time it comes into view, offered to be read while
// it shows, and not once it hides or its text can no longer be read.
TEST_F(TutorialTest, AHintIsSaidAsItShowsAndOfferedOnlyWhileItCanBeRead) {
    Accessibility& a11y = Accessibility::Get();
    GameObject* hint = Element(2);
    Text* label = static_cast<Text*>(hint->AddComponent(Text::StaticType()));
    label->text = "Drag the chips onto Vinnie";
    auto said = [&] {
        std::vector<std::string> out = a11y.pendingAnnouncements();
        a11y.TakeSnapshotJson();
        return out;
    };
    auto offered = [&] {
        for (const auto& e : a11y.elements())
            if (e.label == label->text) return !e.pressable() && e.role == "hint";
        return false;
    };
    const std::vector<std::string> once{"Drag the chips onto Vinnie"};
    said();
    engine.Step();
    EXPECT_TRUE(said().empty()) << "hidden: nothing to say";

    hint->SetActive(true);
    engine.Step();
    EXPECT_EQ(said(), once);
    EXPECT_TRUE(offered());
    Run(hint, 12);  // the hand passes on and on: the hint stays said
    EXPECT_TRUE(said().empty());
    EXPECT_TRUE(offered());

    label->color.a = 0;  // faded out: not there to read
    engine.Step();
    EXPECT_FALSE(offered());
    label->color.a = 1;
    engine.Step();
    EXPECT_EQ(said(), once) << "readable again, said again";

    tutorial->TurnOffAllElements();
    engine.Step();
    EXPECT_FALSE(offered());
    EXPECT_TRUE(said().empty());
    hint->SetActive(true);
    engine.Step();
    EXPECT_EQ(said(), once) << "shown again, said again";
}

}  // namespace
}  // namespace mw::test
