// `meanwhile snapshot --at MOMENT`: the picture at a moment the writer names
// is the frame of that moment, and a moment that never comes is an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontends/desktop/Commands.h"
#include "frontends/desktop/Snapshot.h"
#include "frontends/host/HeadlessRun.h"
#include "ui/DialogueBoxUI.h"

namespace mw::desktop {
namespace {

const std::string kSource = MW_SOURCE_DIR;
// Built from kSource, so it must stay below it: globals in one file are initialised in order.
const std::string kWalkthrough = kSource + "/scripts/story/walkthrough/story.txt";

std::vector<RunStep> Walkthrough() {
    std::ifstream in(kWalkthrough);
    std::stringstream text;
    text << in.rdbuf();
    auto steps = ParseRunScript(text.str(), kWalkthrough);
    // A script that fails to parse marks the test as failed and gives no steps, so the run goes on
    // without input.
    EXPECT_TRUE(steps.ok());
    return steps.ok() ? *steps : std::vector<RunStep>{};
}

// Each call builds the same request from scratch, so runs differ only in what the caller changes
// afterwards.
SnapshotRequest Request() {
    SnapshotRequest r;
    r.game.contentDir = kSource + "/content";
    r.game.memoryStore = true;
    r.steps = Walkthrough();
    r.scriptFile = kWalkthrough;
    r.scale = 0.2f;
    return r;
}

// The second the moment stops a run at.
double StopTime(const std::string& moment) {
    // The flag is static and outlives a game, so it is reset before each run.
    DialogueBoxUI::isTyping = false;
    GameOptions game = Request().game;
    auto host = GameHost::Start(game);
    EXPECT_TRUE(host.ok());
    // The result of Parse is used unchecked, so the moment must be well formed.
    MomentWatch watch(**host, *NamedMoment::Parse(moment));
    HeadlessRunOptions run;
    run.steps = Walkthrough();
    // The watch is captured by reference and asked during the run; the clock is read after the run
    // ends.
    run.until = [&] { return watch.Reached(); };
    RunHeadless(**host, run);
    return (*host)->engine().clock().unscaledTime;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    // Size and format must agree first, or the row comparison could read past the smaller picture.
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch, static_cast<char*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * a->format->BytesPerPixel) != 0)
            return false;
    return true;
}

TEST(SnapshotMomentTest, TheMomentsPictureIsTheFrameOfThatMoment) {
    for (const char* moment : {"decision", "line:My lucky wallet+0.2"}) {
        SCOPED_TRACE(moment);
        SnapshotRequest named = Request();
        named.moment = *NamedMoment::Parse(moment);
        DialogueBoxUI::isTyping = false;
        auto a = TakeSnapshot(named);
        ASSERT_TRUE(a.ok()) << a.error().ToString();

        SnapshotRequest timed = Request();
        // The same script is run separately to find the second at which the moment comes, and the
        // second picture is asked for by that time alone. The typing flag is reset after this
        // call, since the run may leave it set.
        timed.at = static_cast<float>(StopTime(moment));
        DialogueBoxUI::isTyping = false;
        auto b = TakeSnapshot(timed);
        ASSERT_TRUE(b.ok()) << b.error().ToString();
        EXPECT_TRUE(SamePixels(a->get(), b->get()));
    }
}

TEST(SnapshotMomentTest, AMomentThatNeverComesOrIsMisspeltWritesNothing) {
    const auto dir = std::filesystem::temp_directory_path() / ("mw-snapshot-moment-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "x.png").string();
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"meanwhile", "snapshot", "--content", kSource + "/content", "--out", out});
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must not change until the command
        // returns.
        for (std::string& a : args) argv.push_back(a.data());
        DialogueBoxUI::isTyping = false;
        return SnapshotCommand(static_cast<int>(argv.size()), argv.data());
    };
    // A moment that cannot be understood exits with 2, one that is valid but never comes with 1.
    EXPECT_EQ(run({"--at", "decision:none"}), 2);
    EXPECT_EQ(run({"--at", "beat:"}), 2);
    // With no script nobody taps: the first line types and waits for ever.
    EXPECT_EQ(run({"--at", "decision"}), 1);
    // Checked before the good run, which writes to the same path and so proves that the path could
    // be written all along.
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(run({"--at", "line:Day three", "--scale", "0.1"}), 0);
    EXPECT_TRUE(std::filesystem::exists(out));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mw::desktop
