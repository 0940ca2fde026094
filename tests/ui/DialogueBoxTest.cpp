// The speech balloon: typing a line out, completing it on a tap, the plain
// mode's haptic tap, and the typing flag that all balloons share.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"
#include "ui/DialogueBoxUI.h"

namespace mw::test {
namespace {

// Drives speech balloons built from a small in-memory template, stepping the engine frame by frame
// and reading back text, colour, flags and haptics. The fixture loads the two JSON records below,
// points Haptics at a recorder and spawns balloons from the template. The tests hand a balloon its
// line with SetCurrentDialogue, then run frames while it pops up and reveals the text. isTyping
// and txtSpeed are static, so they outlast a single balloon or test, and SetUp puts both back
// first.
const char* kBalloonContent = R"({"records": [
  {"type": "AnimatorController", "id": "balloon/anim",
   "parameters": [{"name": "isShown", "kind": "bool"}, {"name": "isThought", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]}]})";

// The tests rest on these numbers: Body at y 100 with a height of 150, and NameTag at -120, 0. The
// Arrow starts inactive, so a test that finds it active knows the balloon turned it on.
const char* kBalloonTemplate = R"({"template": "balloon", "root": {
  "name": "UI", "components": [{"type": "Canvas"}],
  "children": [{"name": "Balloon",
    "components": [{"type": "Animator", "controller": "balloon/anim"},
                   {"type": "DialogueBoxUI", "sprBalloon": "Balloon/Body", "nameTag": "Balloon/NameTag",
                    "txtNameTag": "Balloon/NameTag/Name", "txtBalloon": "Balloon/Body/Line",
                    "balloonSpike": "Balloon/Spike", "anim": "Balloon", "continueArrow": "Balloon/Arrow",
                    "useAutoText": true}],
    "children": [
      {"name": "Body", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [400, 150]},
                                      {"type": "Image"}],
       "children": [{"name": "Line", "components": [{"type": "Text", "text": "old"}]}]},
      {"name": "NameTag", "components": [{"type": "RectTransform", "anchoredPosition": [-120, 0]}],
       "children": [{"name": "Name", "components": [{"type": "Text"}]}]},
      {"name": "Spike"},
      {"name": "Arrow", "active": false}]}]}})";

// Frames of 0.01 s: one typed character per frame.
class DialogueBoxTest : public ::testing::Test {
protected:
    DialogueBoxTest() : engine(EngineConfig{.frameTime = 0.01f}) {}

    // A fatal assertion here makes gtest skip the test body, so no test runs with a null content.
    // TearDown still runs.
    void SetUp() override {
        DialogueBoxUI::isTyping = false;
        DialogueBoxUI::txtSpeed = 0.01f;
        Haptics::Set(&haptics);
        MemoryFiles files;
        files.Add("content/balloon_anim.json", kBalloonContent);
        files.Add("content/balloon.json", kBalloonTemplate);
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
    }
    // The recorder is a member of the fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { Haptics::Set(nullptr); }

    // Each call makes a separate balloon, and earlier ones stay in the scene. Returns null when
    // the template cannot be instantiated, which is why callers assert on the result.
    DialogueBoxUI* Spawn() {
        GameObject* ui = Instantiate(*content->FindTemplate("balloon"));
        return ui ? ui->Find("Balloon")->GetComponent<DialogueBoxUI>() : nullptr;
    }
    static bool Shown(DialogueBoxUI* b) { return b->anim->GetBool("isShown"); }
    static bool Arrow(DialogueBoxUI* b) { return b->continueArrow->activeSelf(); }
    // Counts revealed 16-bit units rather than characters, so an emoji outside the basic plane
    // adds two.
    static int Visible(DialogueBoxUI* b) { return b->txtBalloon->visibleLength(); }

    Engine engine;
    HapticsRecorder haptics;
    std::unique_ptr<Content> content;
};

TEST_F(DialogueBoxTest, CreationResetsTheTypingIntervalAndFlags) {
    // SetUp already left 0.01 here, so without a different value first the check below would pass
    // even if creation reset nothing.
    DialogueBoxUI::txtSpeed = 0.5f;
    DialogueBoxUI* b = Spawn();
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(DialogueBoxUI::txtSpeed, 0.01f);
    EXPECT_TRUE(b->canInteract);
    EXPECT_TRUE(b->firstText);
}

// "a😀" is three 16-bit units like "abc": both take three typed steps.
TEST_F(DialogueBoxTest, TypewriterRevealsOneUnitPerIntervalAfterThePopUp) {
    for (const std::string line : {"abc", "a\xF0\x9F\x98\x80"}) {
        SCOPED_TRACE(line);
        DialogueBoxUI* b = Spawn();
        ASSERT_TRUE(b);
        // Arrow and balloon are both switched on beforehand, so the false readings after the call
        // show that SetCurrentDialogue turned them off.
        b->SetContinueArrowState(true);
        b->anim->SetBool("isShown", true);
        uint64_t f0 = engine.clock().frame;

        b->SetCurrentDialogue(line);
        EXPECT_EQ(b->CurrentDialogue(), line);
        EXPECT_FALSE(b->canInteract);
        // The whole line is in the text component from the start. The clear colour hides it until
        // the pop-up, and after that visibleLength does.
        EXPECT_EQ(b->txtBalloon->text, line);
        EXPECT_EQ(b->txtBalloon->color, Color::Clear());
        EXPECT_FALSE(Shown(b));
        EXPECT_FALSE(Arrow(b));

        engine.Step();  // pops up empty and starts typing
        EXPECT_TRUE(Shown(b));
        EXPECT_TRUE(DialogueBoxUI::isTyping);
        EXPECT_EQ(b->txtBalloon->color, Color::Black());
        EXPECT_EQ(Visible(b), 0);
        EXPECT_FLOAT_EQ(b->nameTag->anchoredPosition.y, 0);

        // Body's y of 100 plus its height of 150 gives 250. The x stays at the template's -120.
        engine.Step();  // the name plate goes on the balloon's top edge
        EXPECT_FLOAT_EQ(b->nameTag->anchoredPosition.x, -120);
        EXPECT_FLOAT_EQ(b->nameTag->anchoredPosition.y, 250);

        // 0.25 s from frame 2, then one unit per 0.01 s.
        std::vector<int> visible;
        std::vector<bool> typing;
        // Samples frames f0+3 to f0+31, 29 in all, since two steps have already been taken.
        while (engine.clock().frame < f0 + 31) {
            engine.Step();
            visible.push_back(Visible(b));
            typing.push_back(DialogueBoxUI::isTyping);
        }
        // The pause from frame 2 ends at frame 27, which covers the 25 zeros. The three units then
        // appear at frames 28, 29 and 30, and the last sample shows the count holding at 3.
        std::vector<int> wantVisible(25, 0);
        wantVisible.insert(wantVisible.end(), {1, 2, 3, 3});
        // Typing ends in the same frame that shows the last unit: true through frame 29, false
        // from frame 30.
        std::vector<bool> wantTyping(27, true);
        wantTyping.insert(wantTyping.end(), {false, false});
        EXPECT_EQ(visible, wantVisible);
        EXPECT_EQ(typing, wantTyping);
        EXPECT_TRUE(Arrow(b));
        EXPECT_FALSE(b->firstText);
        EXPECT_TRUE(Shown(b));  // finishing leaves the balloon up
        EXPECT_EQ(haptics.total(), 0u);
    }
}

TEST_F(DialogueBoxTest, CompletingMidLineShowsAllAtOnceAndStopsTyping) {
    DialogueBoxUI* b = Spawn();
    ASSERT_TRUE(b);
    b->SetCurrentDialogue("Hello there");
    // Units start at frame 28, so after 30 frames three of the eleven are out and the line is
    // still typing.
    engine.RunFrames(30);
    ASSERT_EQ(Visible(b), 3);
    ASSERT_TRUE(DialogueBoxUI::isTyping);

    b->CompleteAutoText();
    EXPECT_FALSE(DialogueBoxUI::isTyping);
    EXPECT_EQ(Visible(b), 11);
    EXPECT_TRUE(Arrow(b));
    EXPECT_FALSE(b->firstText);

    // The typing routine is gone: nothing hides or shrinks the line later.
    engine.RunFrames(20);
    // Untouched typing would have reached the eleventh unit at frame 38. This is frame 50, so a
    // routine still running would have shown its effect.
    EXPECT_EQ(Visible(b), 11);
    EXPECT_TRUE(Arrow(b));
    EXPECT_TRUE(Shown(b));
    EXPECT_FALSE(DialogueBoxUI::isTyping);
}

TEST_F(DialogueBoxTest, OneBalloonFinishingOrCompletingClearsTypingForAll) {
    DialogueBoxUI* shortLine = Spawn();
    DialogueBoxUI* longLine = Spawn();
    ASSERT_TRUE(shortLine && longLine);
    shortLine->SetCurrentDialogue("abc");
    longLine->SetCurrentDialogue("abcdefghij");
    // Both balloons have three units out at frame 30. That finishes "abc" but leaves "abcdefghij"
    // seven short, and the shared flag is cleared all the same.
    engine.RunFrames(30);
    EXPECT_EQ(Visible(shortLine), 3);
    EXPECT_LT(Visible(longLine), 10);
    EXPECT_FALSE(DialogueBoxUI::isTyping);  // the short one finished first

    shortLine->SetCurrentDialogue("again");
    longLine->SetCurrentDialogue("and again");
    // Three frames are enough to pop up and set the flag, but still inside the pause, so neither
    // line has revealed a unit yet.
    engine.RunFrames(3);
    ASSERT_TRUE(DialogueBoxUI::isTyping);
    longLine->CompleteAutoText();
    EXPECT_FALSE(DialogueBoxUI::isTyping);
    EXPECT_LT(Visible(shortLine), 5);  // the other one types on
    engine.RunFrames(40);
    EXPECT_EQ(Visible(shortLine), 5);
}

// A level left while a line types takes its balloon with it: the typing ends
// with it, or the next level's wait for an event would wait for ever. A
// balloon that is not typing leaves another one's typing alone.
TEST_F(DialogueBoxTest, ABalloonGoneMidLineEndsItsTypingAndOnlyItsOwn) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        // The flag is static and the checks below are not fatal, so a failed first pass could
        // otherwise carry a true into the second.
        DialogueBoxUI::isTyping = false;
        DialogueBoxUI* b = Spawn();
        DialogueBoxUI* idle = Spawn();
        ASSERT_TRUE(b && idle);
        b->SetCurrentDialogue("A long line that types for a while");
        engine.RunFrames(30);
        ASSERT_TRUE(DialogueBoxUI::isTyping);
        idle->gameObject().SetActive(false);
        EXPECT_TRUE(DialogueBoxUI::isTyping) << "a quiet balloon going changes nothing";
        if (destroy) engine.scene().Destroy(&b->gameObject());
        else b->gameObject().SetActive(false);
        // The flag is read one frame later, so the test accepts clearing either at the call or
        // during the next frame.
        engine.RunFrames(1);
        EXPECT_FALSE(DialogueBoxUI::isTyping);
    }
}

TEST_F(DialogueBoxTest, AnEmptyTypewriterLineHidesTheBalloonAndLeavesTypingAlone) {
    DialogueBoxUI* b = Spawn();
    ASSERT_TRUE(b);
    b->anim->SetBool("isShown", true);
    // Trying both values shows that an empty line neither sets nor clears the flag, which may
    // belong to another balloon's typing.
    for (bool typing : {true, false}) {
        DialogueBoxUI::isTyping = typing;
        b->SetCurrentDialogue("");
        EXPECT_FALSE(Shown(b));
        // Forty frames outlast the pop-up and the 0.25 s pause, so a delayed pop-up or arrow would
        // be caught.
        engine.RunFrames(40);
        EXPECT_FALSE(Shown(b));
        EXPECT_EQ(DialogueBoxUI::isTyping, typing);
        EXPECT_FALSE(Arrow(b));
    }
}

TEST_F(DialogueBoxTest, PlainModeShowsTheWholeLineWithOneHapticAndNoArrow) {
    DialogueBoxUI* b = Spawn();
    ASSERT_TRUE(b);
    b->useAutoText = false;
    b->SetContinueArrowState(true);
    uint64_t setAt = engine.clock().frame;

    b->SetCurrentDialogue("Not useful right now");
    // Checked before any step: the haptic plays inside the call itself, which is also why its
    // frame equals setAt.
    ASSERT_EQ(haptics.total(), 1u);
    const HapticPlay& tap = haptics.played().front();
    EXPECT_TRUE(tap.transient);
    EXPECT_FLOAT_EQ(tap.intensity, 1.0f);
    EXPECT_FLOAT_EQ(tap.sharpness, 1.0f);
    EXPECT_EQ(tap.frame, setAt);
    EXPECT_TRUE(Shown(b));
    EXPECT_FALSE(Arrow(b));
    EXPECT_FALSE(b->firstText);

    engine.Step();
    EXPECT_EQ(b->txtBalloon->color, Color::Black());
    EXPECT_EQ(Visible(b), b->txtBalloon->length());
    // Here the name plate is in place after one step, where the typewriter mode needs two.
    EXPECT_FLOAT_EQ(b->nameTag->anchoredPosition.y, 250);
    engine.RunFrames(40);
    EXPECT_FALSE(Arrow(b));
    EXPECT_FALSE(DialogueBoxUI::isTyping);
    EXPECT_EQ(haptics.total(), 1u);

    // An empty line is an empty balloon, not a hidden one.
    b->SetCurrentDialogue("");
    EXPECT_TRUE(Shown(b));
    EXPECT_EQ(haptics.total(), 2u);
}

}  // namespace
}  // namespace mw::test
