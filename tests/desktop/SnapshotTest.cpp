// Pictures of the first level at chosen moments against reference PNGs in
// tests/desktop/reference/. After a deliberate change of look (content or
// drawing), look at the new pictures and take them as the references with
//   MW_UPDATE_REFERENCE=1 build/mw_desktop_tests --gtest_filter='SnapshotTest.*'
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/desktop/Commands.h"
#include "frontends/desktop/Snapshot.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "ui/DialogueBoxUI.h"

namespace mw::desktop {
namespace {

const std::string kSource = MW_SOURCE_DIR;

// The first level's winning walkthrough, cut before its decision and after it.
std::string FirstLevel(bool pastTheDecision) {
    // A file that cannot be opened reads as an empty text, so the search below finds nothing and
    // the result is an empty script, the same as for a walkthrough without the option.
    std::ifstream in(kSource + "/scripts/story/walkthrough/level_01.txt");
    std::stringstream s;
    s << in.rdbuf();
    const std::string all = s.str();
    // The line end belongs to the search, so a longer name such as Option01 does not match. The
    // first match counts.
    const size_t pick = all.find("tap-object Option0\n");
    if (pick == std::string::npos) return "";
    if (!pastTheDecision) return all.substr(0, pick);
    // The walkthrough's own steps after the decision are dropped. These replace them, so the
    // result moment depends only on the steps before the choice and on this tail.
    return all.substr(0, pick) + "tap-object Option0\nwait 1.2\ntap 100 700\nwait 1.5\n";
}

// One picture to take. The name serves as the reference's file name, the script's name when
// parsing and the end of the test's name, so it must be unique and hold only letters, digits and
// underscores, as gtest demands.
struct Moment {
    const char* name;
    std::string script;
    // In seconds. It has to agree with the waits in the script: a longer walkthrough before the
    // decision moves the moment that should be caught.
    float at;
};

// Filled during static initialisation, before main, by reading the walkthrough. kSource must
// therefore stay above it in this file, since variables of one file are initialised in the order
// they are written.
const Moment kMoments[] = {
    {"line", "", 1.3f},                         // the first line typed out, the speaker's name plate above
    {"options", FirstLevel(false), 19.0f},      // two option buttons, pictures and captions
    {"result", FirstLevel(true), 24.5f},        // the result window
};

// gtest finds this by the argument's type and uses it when it reports a parameter.
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name << " at " << m.at << " s"; }

struct Difference {
    // Size of the first picture. It is filled in even when the sizes differ.
    int width = 0, height = 0;
    long over = 0;  // pixels with a channel off by more than the tolerance
    // The largest difference in one channel over the whole picture, counted whether or not it is
    // within the tolerance.
    int most = 0;
};

// Both surfaces must have 32-bit pixels, since they are read as Uint32. Their channel order may
// differ, because each pixel is decoded with its own surface's format.
Difference Compare(SDL_Surface* a, SDL_Surface* b, int tolerance) {
    Difference d{a->w, a->h};
    if (a->w != b->w || a->h != b->h) {
        // A negative count stands for different sizes. The caller must test for it before
        // comparing with a limit, as -1 would pass any upper bound.
        d.over = -1;
        return d;
    }
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            // The pitch is a row's length in bytes, padding included, so a quarter of it is the
            // step between rows in pixels. Using the width instead would slant the picture
            // wherever rows are padded.
            const Uint32 pa = static_cast<const Uint32*>(a->pixels)[y * (a->pitch / 4) + x];
            const Uint32 pb = static_cast<const Uint32*>(b->pixels)[y * (b->pitch / 4) + x];
            Uint8 p[4], q[4];
            SDL_GetRGBA(pa, a->format, &p[0], &p[1], &p[2], &p[3]);
            SDL_GetRGBA(pb, b->format, &q[0], &q[1], &q[2], &q[3]);
            int worst = 0;
            // Only red, green and blue are compared; alpha is left out.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
            d.most = std::max(d.most, worst);
            // The tolerance itself still passes: with 12, a channel off by 12 is fine and one off
            // by 13 counts the pixel, once, however many of its channels are off.
            if (worst > tolerance) ++d.over;
        }
    return d;
}

// Gives an empty Surface when the file cannot be read, with the reason left in IMG_GetError. A PNG
// may decode to other pixel formats, so it is brought to the 32-bit one that Compare reads.
Surface Load(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return Surface();
    Surface converted(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    // The conversion made a new surface, so the loaded one is freed here whether or not the
    // conversion worked.
    SDL_FreeSurface(raw);
    return converted;
}

class SnapshotTest : public ::testing::TestWithParam<Moment> {
protected:
    // The flag is static and would carry over from a test that ended in the middle of a line.
    void SetUp() override { DialogueBoxUI::isTyping = false; }
};

TEST_P(SnapshotTest, LooksLikeItsReference) {
    const Moment& m = GetParam();
    SnapshotRequest request;
    request.game.contentDir = kSource + "/content";
    request.game.memoryStore = true;
    auto steps = ParseRunScript(m.script, m.name);
    ASSERT_TRUE(steps.ok()) << steps.error().ToString();
    request.steps = *steps;
    request.at = m.at;
    // The full picture is 1080 by 1920, so this one is 540 by 960. The references have this size,
    // and another scale here would need them all taken anew.
    request.scale = 0.5f;
    auto picture = TakeSnapshot(request);
    ASSERT_TRUE(picture.ok()) << picture.error().ToString();

    const std::string reference = kSource + "/tests/desktop/reference/" + m.name + ".png";
    // Being set is enough; the variable's value is not looked at.
    if (std::getenv("MW_UPDATE_REFERENCE")) {
        // SavePng answers with an error when it fails, so false means the file was written.
        ASSERT_FALSE(SavePng(picture->get(), reference));
        // Skipped rather than passed, because nothing was compared in this run.
        GTEST_SKIP() << "wrote " << reference;
    }
    Surface expected = Load(reference);
    ASSERT_TRUE(expected) << reference << ": " << IMG_GetError();
    // Glyph edges may come out a few values apart with another font library build.
    Difference d = Compare(picture->get(), expected.get(), 12);
    // One pixel in a thousand may be off: 540 * 960 / 1000 allows 518. The widening to long comes
    // before the multiplication.
    const long allowed = static_cast<long>(d.width) * d.height / 1000;
    if (d.over < 0 || d.over > allowed) {
        // The differing picture is kept outside the source tree, so a failing run never touches
        // the references.
        const std::string actual = ::testing::TempDir() + "mw-snapshot-" + m.name + ".png";
        SavePng(picture->get(), actual);
        ADD_FAILURE() << m.name << ": " << (d.over < 0 ? "size differs" : std::to_string(d.over) + " pixels differ")
                      << " from " << reference << "; this run's picture: " << actual;
    }
}

INSTANTIATE_TEST_SUITE_P(FirstLevel, SnapshotTest, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// The `meanwhile snapshot` command, run in this process.
class SnapshotCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogueBoxUI::isTyping = false;
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Calls the command as main would and returns its exit code: 0 for a picture written, 1 for a
    // failure while working, 2 for wrong arguments.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"meanwhile", "snapshot"});
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must not change from here until the
        // command returns.
        for (std::string& a : args) argv.push_back(a.data());
        return SnapshotCommand(static_cast<int>(argv.size()), argv.data());
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder. The name is available here because gtest builds the fixture once the test is
    // current.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("mw-snapshot-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string content = kSource + "/content";
};

TEST_F(SnapshotCommandTest, BadArgumentsAreAUsageErrorAndWriteNothing) {
    const std::string out = Path("x.png");
    // Rows cover missing, malformed, out-of-range, unknown, repeated and valueless options. The
    // code must be 2 and not 1, which tells a wrong call from a run that failed.
    const std::vector<std::vector<std::string>> bad = {
        {"--out", out},                                   // no --at
        {"--at", "1"},                                    // no --out
        {"--at", "soon", "--out", out},
        {"--at", "-1", "--out", out},
        {"--at", "nan", "--out", out},
        {"--at", "1", "--out", Path("x.jpg")},
        {"--at", "1", "--out", out, "--scale", "0"},
        {"--at", "1", "--out", out, "--scale", "100"},
        {"--at", "1", "--out", out, "--scale", "2x"},
        {"--at", "1", "--out", out, "--frames", "3"},
        {"--at", "1", "--out", out, "--at", "2"},
        {"--at", "1", "--out"},
    };
    for (const auto& args : bad) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_EQ(Run(args), 2) << line;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(SnapshotCommandTest, WritesTheFrameAtTheScaleAsked) {
    std::FILE* f = std::fopen(Path("to-options.txt").c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(FirstLevel(false).c_str(), f);
    std::fclose(f);
    // The same script and second as the "options" moment above, here read from a file by the
    // command.
    ASSERT_EQ(Run({"--content", content, "--script", Path("to-options.txt"), "--at", "19", "--out", Path("o.png"),
                   "--scale", "0.25"}),
              0);
    Surface picture = Load(Path("o.png"));
    ASSERT_TRUE(picture);
    // A quarter of 1080 by 1920.
    EXPECT_EQ(picture->w, 270);
    EXPECT_EQ(picture->h, 480);
    // No partly written file may remain beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(Path("o.png.part")));

    // --at 0: the scene as it starts, before any frame.
    ASSERT_EQ(Run({"--content", content, "--at", "0", "--out", Path("start.png"), "--scale", "0.1"}), 0);
    picture = Load(Path("start.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 108);

    // A store named is played from and only read: its bytes stay as they were;
    // one that is not there is an error naming it, and is not made.
    {
        // The block ends the store's life before the bytes are read, so the comparison starts from
        // a closed database.
        auto store = SqliteStore::Open(Path("progress.sqlite"));
        ASSERT_TRUE(store.ok());
        (*store)->SetInt("CurrentLevel", 1);
    }
    auto bytes = [&](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    const std::string before = bytes(Path("progress.sqlite"));
    ASSERT_EQ(Run({"--content", content, "--store", Path("progress.sqlite"), "--at", "3", "--out", Path("s.png"),
                   "--scale", "0.1"}),
              0);
    EXPECT_EQ(bytes(Path("progress.sqlite")), before);
    // A missing log and an empty one both pass. The existence test must come first, as file_size
    // throws for a missing file.
    EXPECT_FALSE(std::filesystem::exists(Path("progress.sqlite-wal")) && std::filesystem::file_size(Path("progress.sqlite-wal")) > 0);
    EXPECT_EQ(Run({"--content", content, "--store", Path("none.sqlite"), "--at", "0.5", "--out", Path("n.png")}), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("none.sqlite")));
}

TEST_F(SnapshotCommandTest, FailuresNameTheFileAndLeaveNoPicture) {
    std::FILE* f = std::fopen(Path("bad.txt").c_str(), "w");
    ASSERT_TRUE(f);
    // The tap comes after one second, so the run below must go past that, to second 2, to reach
    // the object that is not there.
    std::fputs("wait 1\ntap-object NoSuchThing\n", f);
    std::fclose(f);
    const std::string out = Path("x.png");
    EXPECT_EQ(Run({"--content", content, "--script", Path("missing.txt"), "--at", "1", "--out", out}), 1);
    EXPECT_EQ(Run({"--content", content, "--script", Path("bad.txt"), "--at", "2", "--out", out}), 1);
    EXPECT_EQ(Run({"--content", Path("no-content"), "--at", "1", "--out", out}), 1);
    // Here the scene is fine and only the writing fails, as the folder does not exist.
    EXPECT_EQ(Run({"--content", content, "--at", "0", "--out", Path("no-folder/x.png"), "--scale", "0.1"}), 1);
    ::setenv("MEANWHILE_FONT", Path("none.ttf").c_str(), 1);
    EXPECT_EQ(Run({"--content", content, "--at", "0", "--out", out, "--scale", "0.1"}), 1);
    ::unsetenv("MEANWHILE_FONT");
    // One look at the end covers every run above that was given this path.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace mw::desktop
