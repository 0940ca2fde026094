/*
 * Plays whole sessions through the game host, records them, and checks that a replay of the
 * recording gives the same trace, compared as one text. Each session test starts a host with a
 * recordPath inside Traced, looks into the recording's text, then hands the file to Replayed and
 * compares the result with the first trace. Two of them also strip one sort of line from the
 * recording and expect another outcome, which shows that the replay depends on those lines. The
 * last two tests cover the content hash, over a copied content folder and over files in memory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/Recording.h"
#include "frontends/host/Replay.h"
#include "frontends/host/RunScript.h"
#include "platform/content/FileSource.h"
#include "platform/input/InputQueue.h"
#include "platform/services/Accessibility.h"
#include "tests/support/FreshServices.h"
#include "tests/support/TempStore.h"

namespace mw {
namespace {

const std::string kContent = std::string(MW_SOURCE_DIR) + "/content";

// Taps through lines and decisions, and drags across the screen.
const char* kScript = R"(
wait 0.5
tap 540 960
wait 1.0
tap 540 960
wait 0.3
tap 540 960
wait 1.0
tap 540 960
wait 0.3
tap 540 960
wait 1.0
tap 540 960
wait 1.0
tap 280 1560
wait 1.2
drag 200 1700 800 900 0.5
tap 540 960
wait 0.3
tap 800 1560
wait 3
drag 540 1800 540 600 0.25
wait 2
)";

using test::Traced;

// A file that cannot be read gives an empty string, the same as an empty file. A check that some
// text is absent would pass on that, so such a check needs one beside it that some text is
// present.
std::string ReadText(const std::string& path) {
    DiskFiles disk;
    auto text = disk.Read(path);
    return text ? *text : std::string();
}

// Gives the trace of the recording replayed over contentDir. An unreadable recording fails the
// expectation and gives an empty string. That expectation matters to the callers that want a
// different trace, because an empty string would satisfy them.
std::string Replayed(const std::string& recordingPath, const std::string& contentDir = kContent) {
    DiskFiles disk;
    auto recording = ReadRecording(disk, recordingPath);
    EXPECT_TRUE(recording.ok()) << (recording.ok() ? "" : recording.error().ToString());
    if (!recording.ok()) return "";
    return Traced([&] {
        GameOptions base;
        base.contentDir = contentDir;
        // The recorded sessions set this too. The traces are compared whole, so both sides have to
        // trace the same things. No seed or saved values are set here: those of the session have
        // to come from the recording.
        base.traceStore = true;
        auto host = StartReplay(*recording, base);
        // A failed ASSERT returns from the lambda alone, not from the test, so Replayed then goes
        // on with the trace caught so far.
        ASSERT_TRUE(host.ok()) << host.error().ToString();
        EXPECT_EQ(RunReplay(**host, *recording), 0);
    });
}

TEST(ReplayTest, ARecordedRunReplaysToTheSameTraceFromItsSavedValues) {
    test::TempStore saved;
    // A session that began further on: the replay must begin there too.
    saved.store().SetInt("CurrentLevel", 1);
    saved.store().SetInt("RegularCurrency", 40);
    // The key holds quotes and a newline and the value a tab, characters that a format with one
    // value to a line cannot keep as they are.
    saved.store().SetString("Note \"quoted\"\n", "kept, even with\ttabs");
    // Closed before the host opens the same file by its path, and reopened below once the host, a
    // local of the lambda, is gone.
    saved.Close();
    const std::string recording = saved.dir() + "/session.mwrec";

    const std::string original = Traced([&] {
        GameOptions game;
        game.contentDir = kContent;
        game.storePath = saved.path();
        game.traceStore = true;
        game.seed = 7;
        game.recordPath = recording;
        auto host = GameHost::Start(game);
        ASSERT_TRUE(host.ok()) << host.error().ToString();
        auto steps = ParseRunScript(kScript, "script");
        ASSERT_TRUE(steps.ok());
        HeadlessRunOptions run;
        run.steps = *steps;
        EXPECT_EQ(RunHeadless(**host, run), 0);
    });
    // Two empty traces would compare equal, so the session has to show that it loaded something
    // before the comparison means much.
    ASSERT_NE(original.find("\"kind\":\"load\""), std::string::npos) << original;

    const std::string file = ReadText(recording);
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. The frame time is 1/60 as a float in nine significant digits, enough to read the same
    // float back. The hash after content= is left out, as it changes with the content.
    EXPECT_EQ(file.rfind("meanwhile-recording 1 seed=7 frame-time=0.0166666675 screen=1080x1920 content=", 0), 0u) << file;
    EXPECT_NE(file.find(" store=saved\n"), std::string::npos);
    EXPECT_NE(file.find("\nvalue \"CurrentLevel\" int 1\n"), std::string::npos) << file;
    EXPECT_NE(file.find(" touch-move 0 "), std::string::npos) << "the drags are in the recording";

    // Read between the two runs: the checks at the end compare with what the recorded session
    // left, which need not be the 1 and 40 written at the start.
    saved.Reopen();
    const int levelAfter = saved.store().GetInt("CurrentLevel", -1);
    const int moneyAfter = saved.store().GetInt("RegularCurrency", -1);
    saved.Close();

    EXPECT_EQ(Replayed(recording), original);

    // The replay played in memory: the save is as the recorded session left it.
    saved.Reopen();
    EXPECT_EQ(saved.store().GetInt("CurrentLevel", -1), levelAfter);
    EXPECT_EQ(saved.store().GetInt("RegularCurrency", -1), moneyAfter);
}

TEST(ReplayTest, ADesktopLikeSessionWithVaryingFrameTimesReplaysTheSame) {
    test::TempStore dir;
    // The store is needed here for its folder alone, which holds the recordings; the game keeps
    // its values in memory.
    dir.Close();
    const std::string recording = dir.dir() + "/desktop.mwrec";
    auto at = [](float x, float y) { return ScriptPointToScreen(x, y); };

    const std::string original = Traced([&] {
        GameOptions game;
        game.contentDir = kContent;
        game.memoryStore = true;
        game.traceStore = true;
        game.recordPath = recording;
        auto host = GameHost::Start(game);
        ASSERT_TRUE(host.ok()) << host.error().ToString();
        GameHost& h = **host;
        for (int i = 0; i < 900; ++i) {
            InputQueue& q = h.input();
            // A click pressed and let go within one frame: the release waits a frame in the queue.
            if (i % 60 == 30) {
                q.MouseDown(0, at(540, 960));
                q.MouseUp(0, at(540, 960));
            }
            // In each 90 frames touch 0 goes down at x 300 on frame 10, moves on frames 11 to 19
            // from x 740 to 1060 (300 + 40 * 11 up to 300 + 40 * 19), and lifts at x 700 on frame
            // 20.
            if (i % 90 == 10) q.TouchDown(0, at(300, 1500));
            if (i % 90 > 10 && i % 90 < 20) q.TouchMove(0, at(300.0f + 40.0f * static_cast<float>(i % 90), 1500));
            if (i % 90 == 20) q.TouchUp(0, at(700, 1500));
            // A second finger lands and is cancelled while touch 0 is still dragging, so the
            // recording has to keep the two touches apart by their ids.
            if (i % 90 == 15) {
                q.TouchDown(1, at(540, 400));
                q.TouchCancel(1);
            }
            if (i % 120 == 50) {
                q.MouseMove(at(100, 100));
                q.KeyDown("space");
                q.KeyUp("space");
            }
            // Real frame times wander, and a stall now and then is longer than the engine takes.
            float seconds = 0.0123f + 0.0031f * static_cast<float>((i * 7) % 11);
            // The other frames run through eleven times from 0.0123 to 0.0433 seconds, in a mixed
            // order because 7 and 11 share no factor.
            if (i == 400) seconds = 0.75f;
            h.Step(seconds);
        }
    });

    const std::string file = ReadText(recording);
    // The 0.75 passed to Step is expected as 0.1, written as the nearest float. A recording that
    // kept 0.75 would fail here.
    EXPECT_NE(file.find(" frame-time 0.100000001\n"), std::string::npos) << "the stall as the engine took it";
    EXPECT_NE(file.find(" mouse-up 0 "), std::string::npos);
    EXPECT_NE(file.find(" key-down space\n"), std::string::npos);
    EXPECT_NE(file.find("\nend 900\n"), std::string::npos);
    EXPECT_NE(original.find("\"kind\":\"line\""), std::string::npos) << original;

    EXPECT_EQ(Replayed(recording), original);

    // Without its frame times the same input plays another game.
    std::string fixedTime;
    // Copies the recording line by line, each with its newline. The next line is taken to start at
    // nl + 1, so the last line has to end with a newline as well.
    for (size_t pos = 0; pos < file.size();) {
        size_t nl = file.find('\n', pos);
        std::string line = file.substr(pos, nl + 1 - pos);
        // The header names a frame-time too and has to stay, or the rest would no longer begin as
        // a recording does.
        if (line.find(" frame-time ") == std::string::npos || line.rfind("meanwhile-recording", 0) == 0) fixedTime += line;
        pos = nl + 1;
    }
    const std::string other = dir.dir() + "/fixed.mwrec";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // Replayed opens it.
    std::ofstream(other) << fixedTime;
    EXPECT_NE(Replayed(other), original);
}

// A screen reader's session: no touch at all, only presses of offered
// elements and focus moves between frames, as the browser makes them.
TEST(ReplayTest, ASessionPlayedByAccessiblePressesReplaysTheSame) {
    test::TempStore dir;
    dir.Close();
    const std::string recording = dir.dir() + "/pressed.mwrec";
    // Gives the id of the element offered under this label; the loop below takes 0 to mean that
    // there is none.
    auto offered = [](const std::string& label) { return Accessibility::Get().FindByLabel(label); };
    int pressed = 0;
    const std::string original = Traced([&] {
        GameOptions game;
        game.contentDir = kContent;
        game.memoryStore = true;
        game.traceStore = true;
        game.recordPath = recording;
        auto host = GameHost::Start(game);
        ASSERT_TRUE(host.ok()) << host.error().ToString();
        for (int i = 0; i < 1500; ++i) {
            // The order of the labels is their priority: the first one offered is pressed and the
            // break leaves the others for later. Presses fall on frames divisible by 7, so the
            // 1500 frames allow 215 at most.
            for (const char* label : {"Pick up Wallet", "Light bulb", "Continue"})
                if (int id = offered(label); id && i % 7 == 0) {
                    Accessibility::Get().Activate(id);
                    ++pressed;
                    break;
                }
            if (i % 100 == 50) Accessibility::Get().FocusNext();
            if (i % 100 == 51) Accessibility::Get().FocusPrevious();
            (*host)->Step();
        }
    });
    ASSERT_GT(pressed, 5);
    const std::string file = ReadText(recording);
    EXPECT_NE(file.find(" a11y-activate "), std::string::npos) << file;
    EXPECT_NE(file.find(" a11y-focus-next\n"), std::string::npos);
    EXPECT_EQ(file.find(" touch-down "), std::string::npos) << "no touch was made";
    EXPECT_NE(original.find("My lucky wallet! Found it!"), std::string::npos) << "the presses played the level on";

    EXPECT_EQ(Replayed(recording), original);

    // Without its presses the same session stands at the first line.
    std::string unpressed;
    for (size_t pos = 0; pos < file.size();) {
        size_t nl = file.find('\n', pos);
        std::string line = file.substr(pos, nl + 1 - pos);
        // Drops the focus moves along with the presses, since both kinds of line carry this
        // prefix.
        if (line.find(" a11y-") == std::string::npos) unpressed += line;
        pos = nl + 1;
    }
    const std::string other = dir.dir() + "/unpressed.mwrec";
    std::ofstream(other) << unpressed;
    EXPECT_EQ(Replayed(other).find("My lucky wallet!"), std::string::npos);
}

TEST(ReplayTest, AReplayOverChangedContentSaysSo) {
    test::TempStore dir;
    dir.Close();
    const std::string content = dir.dir() + "/content";
    // The test changes a file further down, so it works on a copy and leaves the source content as
    // it is.
    std::filesystem::copy(kContent, content, std::filesystem::copy_options::recursive);
    DiskFiles disk;
    Recording r;
    auto hash = ContentHash(disk, content);
    ASSERT_TRUE(hash.ok());
    r.contentHash = *hash;
    // An empty Status means that the content matches; a value in it is the message to show.
    EXPECT_FALSE(CheckReplayContent(r, "s.mwrec", content).has_value());
    EXPECT_EQ(*ContentHash(disk, content + "/"), *hash) << "the folder's own name does not count";

    auto files = disk.List(content, ".json");
    ASSERT_TRUE(files.ok() && !files->empty());
    // A space after the end of a JSON text leaves its meaning alone but changes the bytes, and the
    // hash goes by the bytes.
    std::ofstream((*files)[0], std::ios::app) << " ";
    auto now = ContentHash(disk, content);
    Status other = CheckReplayContent(r, "s.mwrec", content);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->ToString(), "s.mwrec: made with other content (hash " + HashText(*hash) + ", now " +
                                     HashText(*now) + " in " + content + "): the replay may differ");
}

TEST(ReplayTest, ContentHashCoversPathsAndBytes) {
    // Hashes a folder "c" made up in memory, so that each case below differs from base in one
    // respect.
    auto hash = [](std::initializer_list<std::pair<const char*, const char*>> files) {
        MemoryFiles m;
        for (const auto& [path, text] : files) m.Add(path, text);
        return *ContentHash(m, "c");
    };
    const uint64_t base = hash({{"c/a.json", "{}"}, {"c/b.json", "[]"}});
    // The same files added in the other order: the hash must not depend on the order in which they
    // were added.
    EXPECT_EQ(hash({{"c/b.json", "[]"}, {"c/a.json", "{}"}}), base);
    EXPECT_NE(hash({{"c/a.json", "{} "}, {"c/b.json", "[]"}}), base);
    EXPECT_NE(hash({{"c/a2.json", "{}"}, {"c/b.json", "[]"}}), base);
    EXPECT_NE(hash({{"c/a.json", "{}"}}), base);
    // The paths are the same and the bytes of both files in a row are still {}[], but the border
    // between the files has moved. A hash that ran the texts together would miss this.
    EXPECT_NE(hash({{"c/a.json", ""}, {"c/b.json", "{}[]"}}), base);
}

}  // namespace
}  // namespace mw
