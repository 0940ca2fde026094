/*
 * Plays the story in a live preview, edits a temporary copy of its scripts and checks where a
 * reload leaves the game: at the same frame, at the start of the current beat or at the start of
 * the level. The tests step frames and tap to reach a known moment, then read the outcome from the
 * text of the draw list. A reload is either asked for directly or found by the folder watch while
 * frames are stepped, so tests that call Reload take no step between the edit and the call. The
 * last test drives the folder watch alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "frontends/host/ContentWatcher.h"
#include "frontends/host/LivePreview.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/render/RenderSystem.h"
#include "story/Level.h"
#include "story/StoryRecords.h"
#include "tests/support/FreshServices.h"
#include "tests/support/HostTouches.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// Binary mode here and in WriteAll keeps line endings as they are, so searches that span a line
// break and the write back stay exact.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A writer's copy of the story, a save and a session folder, all temporary.
class LivePreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the name has to be a writable string and becomes
        // the path only after the call.
        std::string tmpl = (fs::temp_directory_path() / "mw-live-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::copy(fs::path(MW_SOURCE_DIR) / "content", dir_ / "content", fs::copy_options::recursive);
        script_ = dir_ / "content" / "scripts" / "level_01.story";
        original_ = ReadAll(script_);
        Start();
    }
    void Start() {
        LivePreviewOptions o;
        o.game.contentDir = (dir_ / "content").string();
        o.game.storePath = (dir_ / "progress.sqlite").string();
        o.sessionDir = dir_.string();
        auto live = LivePreview::Start(o);
        ASSERT_FALSE(!live) << live.error().ToString();
        live_ = std::move(*live);
    }
    void TearDown() override {
        // The preview uses the save file in this folder, so it is ended before the folder is
        // removed. The error code overload keeps a failed removal from throwing.
        live_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    GameHost& host() { return *live_->host(); }
    uint64_t frame() { return host().engine().clock().frame; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) live_->Step();
    }
    // A tap takes two frames, finger down in one and up in the next; the frame counts the tests
    // expect include both.
    void Tap(Vec2 at) {
        host().input().TouchDown(0, at);
        live_->Step();
        host().input().TouchUp(0, at);
        live_->Step();
    }
    bool TapObject(const char* name) {
        Vec2 at;
        if (!ObjectScreenCentre(host().engine().scene(), name, at)) return false;
        Tap(at);
        return true;
    }
    // Through level 1's lines, the light, the wallet and the sandwich, into
    // its second beat ("yuck"), as a player would.
    void PlayIntoSecondBeat() {
        Frames(30);
        // Each round takes 98 frames, 96 of waiting and 2 for the tap. The whole walk is 872
        // frames, with the sandwich tapped after 840.
        for (int i = 0; i < 4; ++i) Frames(96), Tap({100, 700});
        Frames(30);
        ASSERT_TRUE(TapObject("Bulb"));
        Frames(30);
        ASSERT_TRUE(TapObject("Wallet"));
        Frames(30);
        for (int i = 0; i < 3; ++i) Frames(96), Tap({100, 700});
        Frames(30);
        ASSERT_TRUE(TapObject("Food"));
        Frames(30);
        ASSERT_EQ(Beat(), "l01/yuck");
    }
    std::string Drawn() { return host().engine().Get<RenderSystem>()->drawList().ToText(); }
    // Gives an empty string while there is no level or it has no scriptable level, so a comparison
    // fails instead of crashing.
    std::string Beat() {
        Level* level = Level::instance.get();
        return level && level->currentScriptableLevel ? level->currentScriptableLevel->id : "";
    }
    // Replaces the first match only, and fails the test if there is none. It returns nothing
    // because ASSERT_NE needs a void function. The running game is untouched until a reload.
    void Edit(const std::string& from, const std::string& to) {
        std::string text = ReadAll(script_);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        WriteAll(script_, text);
    }

    test::FreshServices services_;
    fs::path dir_, script_;
    std::string original_;
    std::unique_ptr<LivePreview> live_;
};

const Vec2 kMiddle{540, 960};

TEST_F(LivePreviewTest, AnEditedLineShowsAtTheSameFrame) {
    Frames(120);
    Tap(kMiddle);
    Frames(90);
    ASSERT_NE(Drawn().find("\"My fridge has one item. It moved.\""), std::string::npos) << Drawn();
    const uint64_t at = frame();

    Edit("My fridge has one item. It moved.", "My fridge is empty.");
    const ReloadResult r = live_->Reload();
    EXPECT_EQ(r.kind, ReloadKind::SameMoment);
    EXPECT_EQ(r.fromFrame, at);
    EXPECT_EQ(r.toFrame, at);
    EXPECT_EQ(frame(), at);
    EXPECT_NE(Drawn().find("\"My fridge is empty.\""), std::string::npos) << Drawn();
    EXPECT_EQ(Drawn().find("It moved."), std::string::npos);
    EXPECT_FALSE(live_->error());

    // The replayed game plays on: the next tap brings the next line.
    Tap(kMiddle);
    Frames(120);
    EXPECT_NE(Drawn().find("I need money. Where's my wallet?"), std::string::npos) << Drawn();

    // Frames played after the replay still save the player's progress.
    PreferenceStore::Current().SetInt("LiveSaved", 7);
    live_->Step();
    // The preview is destroyed before the file is opened again, so the value read comes from disk;
    // -1 would mean it was never saved.
    live_.reset();
    auto saved = SqliteStore::OpenOrRecover((dir_ / "progress.sqlite").string());
    EXPECT_EQ(saved->GetInt("LiveSaved", -1), 7);
}

TEST_F(LivePreviewTest, TheReplayStartsFromTheSavedValuesTheSessionBeganWith) {
    // A returning player, saved in level 2: the replay must begin there too.
    live_.reset();
    // CurrentLevel counts from 0, so 1 selects level_02.story. It is written before Start because
    // the replay uses the values found when the session begins.
    SqliteStore::OpenOrRecover((dir_ / "progress.sqlite").string())->SetInt("CurrentLevel", 1);
    Start();
    Frames(150);
    ASSERT_NE(Drawn().find("\"Welcome to Gus's. No loitering.\""), std::string::npos) << Drawn();
    const uint64_t at = frame();

    script_ = dir_ / "content" / "scripts" / "level_02.story";
    Edit("Welcome to Gus's. No loitering.", "Welcome to Gus's.");
    const ReloadResult r = live_->Reload();
    EXPECT_EQ(r.kind, ReloadKind::SameMoment);
    EXPECT_EQ(frame(), at);
    EXPECT_NE(Drawn().find("\"Welcome to Gus's.\""), std::string::npos) << Drawn();
}

TEST_F(LivePreviewTest, ALineAddedBeforeTheMomentGoesBackToTheBeatsStart) {
    PlayIntoSecondBeat();
    Frames(60);
    const uint64_t at = frame();

    Edit("Nope. It winked at me.", "Nope. It winked.");
    ASSERT_EQ(live_->Reload().kind, ReloadKind::SameMoment);

    // The beat began with the tap on the sandwich; the finger lifted after
    // that frame is let go, so the lines wait for the next tap.
    Edit("state Yuck in yuck\nhint off\n", "state Yuck in yuck\nhint off\nVinnie thinks: Smells like feet.\n");
    // An added line changes what the frames after it show, unlike the reworded line above, so the
    // preview falls back to the start of the beat that holds it.
    const ReloadResult r = live_->Reload();
    EXPECT_EQ(r.kind, ReloadKind::BeatStart);
    EXPECT_EQ(r.fromFrame, at);
    EXPECT_LT(r.toFrame, at);
    EXPECT_GT(r.toFrame, 400u);  // the beat's start, not the level's
    EXPECT_EQ(frame(), r.toFrame);
    EXPECT_EQ(Beat(), "l01/yuck");
    // From the beat's start the new line comes first, the rest as before.
    Frames(90);
    EXPECT_NE(Drawn().find("\"Smells like feet.\""), std::string::npos) << Drawn();
    Tap({100, 700});
    Frames(90);
    EXPECT_NE(Drawn().find("\"Nope. It winked.\""), std::string::npos) << Drawn();

    // Only a line's text again: the same moment, not the beat's start.
    const uint64_t now = frame();
    // The reworded line lies before the current moment, yet the game can stay there because the
    // number and order of lines are unchanged.
    Edit("Smells like feet.", "Smells like socks.");
    const ReloadResult text = live_->Reload();
    EXPECT_EQ(text.kind, ReloadKind::SameMoment);
    EXPECT_EQ(text.toFrame, now);
    EXPECT_NE(Drawn().find("\"Nope. It winked.\""), std::string::npos) << Drawn();
}

TEST_F(LivePreviewTest, ATimelineEditThatRemovesTheBeatGoesBackToTheLevelsStart) {
    PlayIntoSecondBeat();
    // The sandwich's state now stays in the first beat: "yuck" is no beat of the timeline's any more.
    Edit("state Yuck in yuck\n", "state Yuck\n");
    // Both edits are on disk before the one Reload; this one takes out the line that still refers
    // to l01/yuck.
    Edit("set . RottenFood.rottenFoodComment=l01/yuck\n", "");
    const ReloadResult r = live_->Reload();
    // A failed reload keeps the old content, so an error is ruled out before the kind of reload is
    // looked at.
    ASSERT_FALSE(live_->error()) << live_->error()->ToString();
    EXPECT_EQ(r.kind, ReloadKind::LevelStart);
    EXPECT_EQ(r.toFrame, 1u);
    EXPECT_EQ(Beat(), "l01/root");
}

TEST_F(LivePreviewTest, ABrokenScriptShowsItsErrorWhileTheOldContentPlays) {
    Frames(120);
    ASSERT_NE(Drawn().find("\"Day three without pizza.\""), std::string::npos) << Drawn();

    // Found by the folder's watch, a few times a second.
    Edit("look BC\n", "look BC\nfrobnicate the bulb\n");
    const int line = [&] {
        const std::string text = ReadAll(script_);
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("frobnicate"), '\n'));
    }();
    Frames(20);
    ASSERT_TRUE(live_->error());
    const std::string error = live_->error()->ToString();
    EXPECT_NE(error.find("level_01.story: " + std::to_string(line) + ":"), std::string::npos) << error;
    EXPECT_NE(error.find("frobnicate"), std::string::npos) << error;
    EXPECT_NE(Drawn().find("text Live Preview Error/Banner/Text \"Content error"), std::string::npos) << Drawn();
    EXPECT_NE(Drawn().find("level_01.story: " + std::to_string(line) + ":"), std::string::npos) << Drawn();

    // The old content plays on, under the banner, taps and all.
    const uint64_t at = frame();
    Tap(kMiddle);
    Frames(90);
    // The tap's 2 frames and the 90 after it: the failed reload has not moved the clock.
    EXPECT_EQ(frame(), at + 92);
    EXPECT_NE(Drawn().find("\"My fridge has one item. It moved.\""), std::string::npos) << Drawn();
    EXPECT_TRUE(live_->error());

    // Fixed: the reload succeeds at the same frame and the banner is gone.
    WriteAll(script_, original_);
    Frames(20);
    EXPECT_FALSE(live_->error());
    // The 92 frames from before and the 20 just stepped; the reload among them costs no frame.
    EXPECT_EQ(frame(), at + 112);
    EXPECT_EQ(Drawn().find("Content error"), std::string::npos) << Drawn();
    EXPECT_NE(Drawn().find("\"My fridge has one item. It moved.\""), std::string::npos) << Drawn();
}

TEST(ContentWatcherTest, NoticesChangedAddedAndRemovedFilesButNotAnEditorsLeftovers) {
    std::string tmpl = (fs::temp_directory_path() / "mw-watch-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "scripts");
    WriteAll(dir / "scripts" / "a.story", "level a");
    // The constructor takes the folder as it stands, so the first look reports nothing.
    ContentWatcher watcher(dir.string());
    EXPECT_FALSE(watcher.Changed());

    // Moves the write time two seconds on. The old and new texts are both 7 bytes long, and a
    // quick rewrite could fall within one tick of the file system's clock.
    const auto later = [](const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(2)); };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changed;
    };
    // The cases run in order on one folder: the third removes the file the second made.
    const Case cases[] = {
        {"the same size, written again", [&] { WriteAll(dir / "scripts" / "a.story", "level b"), later(dir / "scripts" / "a.story"); }, true},
        {"a file added in a new folder", [&] { fs::create_directories(dir / "x"), WriteAll(dir / "x" / "b.json", "{}"); }, true},
        {"a file removed", [&] { fs::remove(dir / "x" / "b.json"); }, true},
        {"vim's swap file", [&] { WriteAll(dir / "scripts" / ".a.story.swp", "swap"); }, false},
        {"an emacs lock and backup", [&] { WriteAll(dir / "scripts" / ".#a.story", "l"), WriteAll(dir / "scripts" / "a.story~", "b"); }, false},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(watcher.Changed(), c.changed) << c.what;
        // Each look makes what it saw the new baseline, so a change is reported once.
        EXPECT_FALSE(watcher.Changed()) << c.what << ", looked at again";
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace mw
