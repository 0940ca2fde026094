// What a sighted player sees change, heard by a screen reader: the story's
// real levels played by labels alone, every announcement and every frame's
// elements kept, as the browser page would read them after each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "frontends/host/GameHost.h"
#include "platform/services/Accessibility.h"
#include "characters/Character.h"
#include "platform/engine/Template.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/PoliceDepartment.h"
#include "ui/DialogueBoxUI.h"
#include "ui/LineHistory.h"

namespace mw::test {
namespace {

class HeardPlay {
public:
    // A game in memory at saved level `level` (they count from 0).
    explicit HeardPlay(int level) {
        DialogueBoxUI::isTyping = false;
        GameOptions options;
        options.contentDir = std::string(MW_SOURCE_DIR) + "/content";
        options.memoryStore = true;
        options.memoryValues = {{"CurrentLevel", PrefValue(std::in_place_index<0>, level)}};
        auto started = GameHost::Start(options);
        EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().ToString());
        if (started.ok()) host_ = std::move(*started);
    }
    bool ok() const { return host_ != nullptr; }
    GameHost& host() { return *host_; }

    const Accessibility::Element* Offered(const std::string& label) const {
        for (const Accessibility::Element& e : Accessibility::Get().elements())
            if (e.label == label) return &e;
        return nullptr;
    }
    // One frame; what it announced is kept, in order.
    void Step() {
        host_->Step();
        for (const std::string& s : Accessibility::Get().pendingAnnouncements()) heard.push_back(s);
        Accessibility::Get().TakeSnapshotJson();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Presses "Continue" whenever the story waits for a tap until `label` is
    // offered, then presses it and runs the one frame its action takes.
    bool Press(const std::string& label, float seconds = 30) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (const Accessibility::Element* e = Offered(label)) {
                const bool pressed = Accessibility::Get().Activate(e->id);
                Step();
                return pressed;
            }
            if (const Accessibility::Element* next = Offered("Continue")) Accessibility::Get().Activate(next->id);
            Step();
        }
        return false;
    }
    // Runs until `said` has been heard; false when not within `seconds`.
    bool Hear(const std::string& said, float seconds = 30) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (Heard(said)) return true;
            if (const Accessibility::Element* next = Offered("Continue")) Accessibility::Get().Activate(next->id);
            Step();
        }
        return Heard(said);
    }
    bool Heard(const std::string& said) const { return Index(said) >= 0; }
    int Count(const std::string& said) const { return static_cast<int>(std::count(heard.begin(), heard.end(), said)); }
    int Index(const std::string& said) const {
        auto it = std::find(heard.begin(), heard.end(), said);
        return it == heard.end() ? -1 : static_cast<int>(it - heard.begin());
    }

    std::vector<std::string> heard;

private:
    std::unique_ptr<GameHost> host_;
};

GameObject* LevelObject(const std::string& path) {
    Level* l = LevelManager::LiveLevel();
    return l ? l->gameObject().Find(path) : nullptr;
}

// The first level: thoughts said as thoughts, the light's hint as it shows
// and read in place while it shows, the light going out, the wallet gone the
// frame it is taken, the look at the sandwich before its comment, and the
// options reminder saying only the text it shows.
TEST(AccessibleSceneTest, TheFirstLevelsHintsLightThoughtsAndPickupAreHeardAsTheyAreSeen) {
    HeardPlay play(0);
    ASSERT_TRUE(play.ok());
    ASSERT_TRUE(play.Hear("Vinnie thinks: Day three without pizza."));
    EXPECT_FALSE(play.Heard("Vinnie: Day three without pizza.")) << "a thought is not said as speech";
    ASSERT_TRUE(play.Hear("Vinnie: My fridge has one item. It moved.")) << "speech stays speech";

    ASSERT_TRUE(play.Hear("Tap the light"));
    GameObject* hint = LevelObject("Hints/TapBulb");
    ASSERT_TRUE(hint && hint->activeInHierarchy());
    const Accessibility::Element* note = play.Offered("Tap the light");
    ASSERT_TRUE(note) << "the hint is there to be read while it shows";
    EXPECT_FALSE(note->pressable());
    EXPECT_GT(note->rect.w, 0);
    play.Step(30);
    EXPECT_EQ(play.Count("Tap the light"), 1) << "said once, not every frame";

    ASSERT_TRUE(play.Press("Light bulb"));
    EXPECT_TRUE(play.Heard("The light goes out."));
    EXPECT_GT(play.Index("The light goes out."), play.Index("Tap the light"));
    EXPECT_EQ(play.Count("The light comes back on."), 0);

    ASSERT_TRUE(play.Press("Pick up Wallet"));
    EXPECT_FALSE(play.Offered("Pick up Wallet")) << "gone in the snapshot of the very frame it was taken";
    ASSERT_TRUE(play.Hear("Vinnie: My lucky wallet! Found it!"));

    ASSERT_TRUE(play.Press("Sandwich"));
    ASSERT_TRUE(play.Hear("Vinnie: Nope. It winked at me."));
    ASSERT_TRUE(play.Heard("You look at the sandwich."));
    EXPECT_LT(play.Index("You look at the sandwich."), play.Index("Vinnie: Nope. It winked at me."));
    for (const Accessibility::Element& e : Accessibility::Get().elements())
        EXPECT_NE(e.label, "Tap the light") << "a hint that hid is no longer offered";

    // The decision's two options: its reminder shows "Pick one!", and only that.
    ASSERT_TRUE(play.Hear("Get a job"));
    ASSERT_TRUE(play.Hear("Pick one!", 8));
    EXPECT_FALSE(play.Heard("Tap the picture!")) << "the reminder's other text is not shown";
    EXPECT_TRUE(play.Offered("Pick one!"));
    ASSERT_TRUE(play.Press("Get a job"));
    play.Step(2);
    EXPECT_FALSE(play.Offered("Pick one!")) << "the options went, and their reminder with them";

    // The history lists a thought as it is heard.
    ASSERT_FALSE(LineHistory::lines().empty());
    EXPECT_EQ(LineHistory::Format(LineHistory::lines()[0]), "Vinnie thinks: Day three without pizza.");
}

// The prison: the rat freed is heard, and its button goes the frame it is freed.
TEST(AccessibleSceneTest, TheFreedRatIsHeardAndNoLongerOffered) {
    HeardPlay play(6);
    ASSERT_TRUE(play.ok());
    for (const char* piece : {"Bone piece 1", "Bone piece 2", "Bone piece 3"})
        for (int hit = 0; hit < 3; ++hit) ASSERT_TRUE(play.Press(piece)) << piece << ", hit " << hit + 1;
    ASSERT_TRUE(play.Press("Trapped rat")) << "the rat, to ask it";
    // Freeable a moment after it takes taps again: until then a press only comments.
    for (int i = 0; i < 8 && !play.Heard("The rat is free. It scurries off."); ++i) play.Press("Trapped rat", 6);
    ASSERT_TRUE(play.Heard("The rat is free. It scurries off."));
    EXPECT_FALSE(play.Offered("Trapped rat")) << "gone in the snapshot of the frame it was freed";
    // On through the story: the rat stays gone.
    for (int frame = 0; frame < 600; ++frame) {
        if (const Accessibility::Element* next = play.Offered("Continue")) Accessibility::Get().Activate(next->id);
        play.Step();
        ASSERT_FALSE(play.Offered("Trapped rat")) << "offered again " << frame << " frames after it left";
    }
    EXPECT_EQ(play.Count("The rat is free. It scurries off."), 1);
}

// Lines the story does not put into balloons itself: the police chief's,
// heard with his name from the first, and the thought a dragged item that
// is of no use gives, heard as a thought.
TEST(AccessibleSceneTest, TheChiefsFirstLineHasHisNameAndAThoughtFromADropIsAThought) {
    HeardPlay play(0);
    ASSERT_TRUE(play.ok());
    ASSERT_TRUE(play.Hear("Vinnie thinks: Day three without pizza."));
    Level* level = LevelManager::LiveLevel();
    ASSERT_TRUE(level && level->mainCharacter);
    DialogueBoxUI* balloon = level->mainCharacter->dialogueBalloon.get();
    ASSERT_TRUE(balloon && balloon->anim);
    balloon->anim->SetBool("isThought", true);
    balloon->SetCurrentDialogue("Not useful right now");
    play.Step();
    EXPECT_TRUE(play.Heard("Vinnie thinks: Not useful right now"));

    const Template* hub = play.host().content().FindTemplate("police_department");
    ASSERT_TRUE(hub);
    ASSERT_TRUE(Instantiate(*hub));
    // The hub's first phase, as the fade that brings it in would start it.
    ASSERT_TRUE(PoliceDepartment::instance);
    PoliceDepartment::instance->PlayCameraZoomDeadEye();
    ASSERT_TRUE(play.Hear("Chief Doyle: Dead-Eye. Runs every crime in town.", 20));
    EXPECT_FALSE(play.Heard("Dead-Eye. Runs every crime in town.")) << "the first line without a name";
}

}  // namespace
}  // namespace mw::test
