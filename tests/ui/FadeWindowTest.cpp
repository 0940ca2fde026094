/*
 * Steps a small engine frame by frame to check a covering transition: the window covers, may run a
 * middle action, holds, uncovers and then runs an end action. SetUp builds the window from JSON
 * held in memory. Run steps the engine and records changes of the animator's isShown, while the
 * actions record themselves through Mark, so one list holds the events in order with their frames.
 * Tests read that list, or the text and colour, once enough frames have passed. A full transition
 * uses up its actions, so they are set again for a run that needs them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "ui/FadeWindow.h"

namespace mw::test {
namespace {

const char* kCover = R"({"template": "cover", "root": {
  "name": "Fade",
  "components": [{"type": "Animator", "controller": "ui/shown"},
                 {"type": "Image", "color": [1, 1, 1, 0]},
                 {"type": "FadeWindow", "anmtrWindow": "", "image": "", "fadeTime": 0.6, "middleTime": 0,
                  "fadeText": "Line"}],
  "children": [{"name": "Line", "components": [{"type": "Text"}]}]}})";

// Frames of 0.1 s: the half fade of 0.3 s is three frames.
class FadeWindowTest : public ::testing::Test {
protected:
    FadeWindowTest() : engine(EngineConfig{.frameTime = 0.1f, .fixedDeltaTime = 0.1f}) {}

    void SetUp() override {
        MemoryFiles files;
        files.Add("content/ui.json", R"({"records": [{"type": "AnimatorController", "id": "ui/shown",
          "parameters": [{"name": "isShown", "kind": "bool"}], "layers": [{"states": [{"name": "Idle"}]}]}]})");
        files.Add("content/cover.json", kCover);
        auto loaded = Content::Load(files, "content");
        // Stops on a load error, because the next line dereferences the result.
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        GameObject* o = Instantiate(*content->FindTemplate("cover"));
        fade = o->GetComponent<FadeWindow>();
        anim = o->GetComponent<Animator>();
        text = o->Find("Line")->GetComponent<Text>();
    }

    bool shown() { return anim->GetBool("isShown"); }
    int frame() const { return static_cast<int>(engine.clock().frame); }
    void Mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(frame())); }

    // Steps `frames` frames, marking every change of "isShown".
    void Run(int frames) {
        // Taken on entry, so a cover made by Show before Run is not marked. An action marks itself
        // inside Step, ahead of the check that follows it, which fixes the order when both fall in
        // one frame.
        bool last = shown();
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            if (shown() != last) Mark(shown() ? "cover" : "uncover");
            last = shown();
        }
    }

    Engine engine;
    std::unique_ptr<Content> content;
    FadeWindow* fade = nullptr;
    Animator* anim = nullptr;
    Text* text = nullptr;
    std::vector<std::string> marks;
};

using Marks = std::vector<std::string>;

TEST_F(FadeWindowTest, TransitionRunsFrameExactWithAndWithoutMidAction) {
    struct Case {
        const char* name;
        bool withMidAction;
        float middleTime;
        Marks expected;
    };
    // With no action and no hold, the show's frame and three half-fade frames put the uncovering
    // at 1 + 3 = 4, and the end comes four frames later at 8. A middle action adds one frame and a
    // hold of 0.2 s adds two, so both together give 7 and 11.
    const Case cases[] = {
        // Covered at once; half fade after the show's frame; the action's frame,
        // then the uncovering at once (no frame for a zero hold).
        {"midActionZeroHold", true, 0, {"mid@4", "uncover@5", "end@9"}},
        {"noMidActionZeroHold", false, 0, {"uncover@4", "end@8"}},
        {"noMidActionHold", false, 0.2f, {"uncover@6", "end@10"}},
        {"midActionHold", true, 0.2f, {"mid@4", "uncover@7", "end@11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marks.clear();
        fade->middleTime = c.middleTime;
        int start = frame();
        // Rows without an action do not clear the field; they depend on the transition before them
        // having emptied it.
        if (c.withMidAction) fade->midAction = [this] { Mark("mid"); };
        fade->Show(true);
        EXPECT_TRUE(shown());
        // Set after the call, so the transition has to read this field later than its start.
        fade->endAction = [this] { Mark("end"); };
        Run(14);
        // Frame numbers relative to the call.
        Marks relative;
        for (const std::string& m : marks) {
            size_t at = m.find('@');
            // The engine's frame count runs on from case to case: "uncover@18" with a start of 14
            // becomes "uncover@4".
            relative.push_back(m.substr(0, at + 1) + std::to_string(std::stoi(m.substr(at + 1)) - start));
        }
        EXPECT_EQ(relative, c.expected);
        EXPECT_FALSE(fade->midAction);
        EXPECT_FALSE(fade->endAction);
    }
}

TEST_F(FadeWindowTest, EndActionSetAfterShowRunsOnceAndTheNextTransitionRunsNone) {
    int ends = 0;
    fade->Show(true);
    fade->endAction = [&] { ++ends; };
    Run(12);
    EXPECT_EQ(ends, 1);
    fade->Show(true);
    Run(12);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(shown());
}

TEST_F(FadeWindowTest, TextStaysDuringTheFadeBackAndIsClearedAfterEndAction) {
    fade->ChangeText("Meanwhile...", Color::White());
    fade->middleTime = 0.2f;
    std::string textAtEnd;
    fade->endAction = [&] { textAtEnd = text->text; };
    fade->Show(true);
    std::vector<std::string> seen;
    // With a 0.2 s hold and no middle action the uncovering is at frame 6 and the end at frame 10,
    // so the nine samples span the hold and the fade back.
    for (int i = 0; i < 9; ++i) {  // up to the frame before the end
        engine.Step();
        seen.push_back(text->text);
    }
    EXPECT_EQ(seen, std::vector<std::string>(9, "Meanwhile..."));
    EXPECT_FALSE(shown());
    engine.Step();
    // The end action still saw the line, so the clearing has to come after that call.
    EXPECT_EQ(textAtEnd, "Meanwhile...");
    EXPECT_EQ(text->text, "");
    EXPECT_TRUE(text->color == Color::White());  // the colour keeps what the caller set
}

TEST_F(FadeWindowTest, PlainShowAndHideRunNoSequence) {
    int mids = 0;
    fade->midAction = [&] { ++mids; };
    fade->ChangeText("Hold");
    fade->Show(true);
    RoutineHandle sequence = fade->ieShow;
    Run(12);

    fade->midAction = [&] { ++mids; };
    fade->Show(false);
    EXPECT_TRUE(shown());
    EXPECT_EQ(fade->ieShow, sequence);  // no routine started
    // The sequence cleared the text when it ended, so it is set again to show that a plain show
    // and hide leave it alone.
    fade->ChangeText("Hold");
    Run(20);
    EXPECT_TRUE(shown());
    fade->Hide(true);
    EXPECT_FALSE(shown());
    Run(20);
    EXPECT_EQ(mids, 1);  // only the sequence ran it
    EXPECT_TRUE(fade->midAction);
    EXPECT_EQ(text->text, "Hold");
}

TEST_F(FadeWindowTest, MidActionThatSetsTheNextOneKeepsItForTheNextTransition) {
    std::vector<int> runs;
    fade->midAction = [&] {
        runs.push_back(1);
        // The transition must empty the field before it calls the action; emptying it afterwards
        // would throw this new one away.
        fade->midAction = [&] { runs.push_back(2); };  // replaces the running action
    };
    fade->Show(true);
    Run(12);
    EXPECT_EQ(runs, std::vector<int>{1});
    ASSERT_TRUE(fade->midAction);
    fade->Show(true);
    Run(12);
    EXPECT_EQ(runs, (std::vector<int>{1, 2}));
    EXPECT_FALSE(fade->midAction);
}

TEST_F(FadeWindowTest, ColourAndTextSetters) {
    fade->SetFadeColor(Color::Black());
    EXPECT_TRUE(fade->fadeColor() == Color::Black());
    EXPECT_TRUE(fade->GetComponent<Image>()->color == Color::Black());
    fade->ChangeText("A", Color{1, 0, 0, 1});
    EXPECT_EQ(text->text, "A");
    EXPECT_TRUE(text->color == (Color{1, 0, 0, 1}));
    // Without a colour argument the red of the previous call stays.
    fade->ChangeText("B");
    EXPECT_EQ(text->text, "B");
    EXPECT_TRUE(text->color == (Color{1, 0, 0, 1}));
    fade->ClearText();
    EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace mw::test
