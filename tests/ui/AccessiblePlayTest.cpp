// The first level played the way a screen reader plays it: no touch, no
// mouse, no key, only presses of the elements the game offers, found by
// their labels, from a fresh save to the decision, through it and on to the
// next level.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "platform/input/InputQueue.h"
#include "platform/services/Accessibility.h"
#include "platform/services/MemoryEventLog.h"
#include "story/PoliceDepartment.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/DialogueBoxUI.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

class AccessiblePlay {
public:
    // A fresh save in `storePath`; without one, a game in memory at saved level `level`.
    explicit AccessiblePlay(const std::string& storePath, int level = 0) {
        DialogueBoxUI::isTyping = false;
        GameOptions options;
        options.contentDir = std::string(MW_SOURCE_DIR) + "/content";
        options.storePath = storePath;
        if (storePath.empty()) {
            options.memoryStore = true;
            options.memoryValues = {{"CurrentLevel", PrefValue(std::in_place_index<0>, level)}};
        }
        auto started = GameHost::Start(options);
        EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().ToString());
        if (started.ok()) host_ = std::move(*started);
    }

    bool ok() const { return host_ != nullptr; }

    const Accessibility::Element* Offered(const std::string& label) const {
        for (const Accessibility::Element& e : Accessibility::Get().elements())
            if (e.label == label) return &e;
        return nullptr;
    }

    // Steps until `label` is offered, pressing "Continue" whenever the story
    // waits for a tap, then presses it; false when it is not offered within `seconds`.
    bool Press(const std::string& label, float seconds = 30) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (const Accessibility::Element* e = Offered(label)) {
                const bool pressed = Accessibility::Get().Activate(e->id);
                Step(2);
                return pressed;
            }
            if (const Accessibility::Element* next = Offered("Continue")) Accessibility::Get().Activate(next->id);
            Step(1);
        }
        return false;
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Nothing but the registry moves this game.
            EXPECT_TRUE(host_->input().events().empty());
            host_->Step();
        }
    }

private:
    std::unique_ptr<GameHost> host_;
};

std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

TEST(AccessiblePlayTest, TheFirstLevelPlaysToItsDecisionAndThroughItByLabelsAlone) {
    TempStore save;
    save.Close();
    std::FILE* out = std::tmpfile();
    MemoryEventLog events;
    {
        RunTracer tracer(out, events);
        AccessiblePlay play(save.path());
        ASSERT_TRUE(play.ok());
        // The room is too bright: switch the light off, take the wallet that
        // shines in the dark, try the sandwich, then choose.
        for (const char* label : {"Light bulb", "Pick up Wallet", "Sandwich", "Get a job"})
            ASSERT_TRUE(play.Press(label)) << label << " was never offered";
        ASSERT_TRUE(play.Press("NEXT")) << "no result after the choice";
        play.Step(600);
        EXPECT_EQ(SaveManager::LoadCurrentLevel(), 1) << "on to the next level (they count from 0)";
    }
    const std::string trace = ReadAll(out);
    std::fclose(out);
    for (const char* said : {"Too bright to find anything.", "My lucky wallet! Found it!", "Nope. It winked at me.",
                             "\"captions\":[\"Get a job\",\"Sleep more\"]", "Time to get rich. Or fed.",
                             "\"template\":\"level_02\""})
        EXPECT_NE(trace.find(said), std::string::npos) << said << "\n" << trace;
    EXPECT_NE(trace.find("_Get a job"), std::string::npos) << "the decision event";
    EXPECT_EQ(trace.find("Five more minutes..."), std::string::npos) << "the other branch was not taken";
}

// The prison: the bone broken piece by piece, the rat asked and then bribed.
TEST(AccessiblePlayTest, ThePrisonsBoneAndRatArePressedByLabel) {
    std::FILE* out = std::tmpfile();
    MemoryEventLog events;
    {
        RunTracer tracer(out, events);
        AccessiblePlay play("", 6);
        ASSERT_TRUE(play.ok());
        for (const char* piece : {"Bone piece 1", "Bone piece 2", "Bone piece 3"})
            for (int hit = 0; hit < 3; ++hit) ASSERT_TRUE(play.Press(piece)) << piece << ", hit " << hit + 1;
        ASSERT_TRUE(play.Press("Trapped rat")) << "the rat, to ask it";
        // Freeable a moment after it takes taps again: until then a press only comments.
        for (int i = 0; i < 5 && !play.Offered("The tunnel"); ++i) play.Press("Trapped rat", 3);
        EXPECT_TRUE(play.Press("The tunnel"));
        play.Step(120);
    }
    const std::string trace = ReadAll(out);
    std::fclose(out);
    for (const char* said : {"A key! Made of soup!", "Psst. Rat. Open that lock?", "He took the key! Good rat!",
                             "My tunnel! Dug with my spoon."})
        EXPECT_NE(trace.find(said), std::string::npos) << said << "\n" << trace;
}

// The hub's officer waits for a tap, or for 3 s: "Continue" ends the wait at once.
TEST(AccessiblePlayTest, TheHubsWaitsEndWithContinue) {
    AccessiblePlay play("", 0);
    ASSERT_TRUE(play.ok());
    play.Step(2);
    ASSERT_TRUE(LevelManager::instance);
    LevelManager::instance->LoadPD();
    // As the fade that brings the hub in would, once the screen is uncovered.
    if (UIManager::instance && UIManager::instance->fadeWindow)
        if (auto end = std::exchange(UIManager::instance->fadeWindow->endAction, nullptr)) end();
    int waits = 0;
    for (int i = 0; i < 1800; ++i) {
        PoliceDepartment* hub = PoliceDepartment::instance.get();
        if (const Accessibility::Element* next = play.Offered("Continue"); hub && next) {
            EXPECT_LT(hub->timer, hub->timerGoal);
            Accessibility::Get().Activate(next->id);
            play.Step(2);
            EXPECT_FALSE(play.Offered("Continue")) << "the wait is over";
            ++waits;
        }
        play.Step(1);
    }
    EXPECT_GT(waits, 0) << "the hub offered Continue";
}

// A press of "Continue" is the tap: the first completes a typing line, the
// next moves on, and with no press the level waits.
TEST(AccessiblePlayTest, ContinueCompletesATypingLineThenMovesOn) {
    TempStore save;
    save.Close();
    AccessiblePlay play(save.path());
    ASSERT_TRUE(play.ok());
    // On to a line that still types when the level begins to wait for its tap.
    const Accessibility::Element* next = nullptr;
    for (int i = 0; i < 1200; ++i) {
        next = play.Offered("Continue");
        if (next && DialogueBoxUI::isTyping) break;
        if (next) Accessibility::Get().Activate(next->id);
        play.Step(1);
    }
    ASSERT_TRUE(next && DialogueBoxUI::isTyping) << "no line types while the level waits";
    EXPECT_GT(next->rect.w, 0);
    EXPECT_LT(next->rect.w, 1080) << "over the balloon, not the whole screen";
    const int id = next->id;
    ASSERT_TRUE(Accessibility::Get().Activate(id));
    play.Step(2);
    EXPECT_FALSE(DialogueBoxUI::isTyping) << "the first press completes the line";
    ASSERT_TRUE(play.Offered("Continue"));
    EXPECT_EQ(play.Offered("Continue")->id, id) << "the same element while the level waits";
    play.Step(600);
    ASSERT_TRUE(play.Offered("Continue")) << "without a press the level still waits";
    ASSERT_TRUE(Accessibility::Get().Activate(play.Offered("Continue")->id));
    play.Step(2);
    EXPECT_FALSE(play.Offered("Continue")) << "the press moved the story on";
}

}  // namespace
}  // namespace mw::test
