// `meanwhile sounds`: WAV files a writer can play, and the command's errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/RunMeanwhile.h"

namespace mw {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;
using test::RunMeanwhile;
using test::ToolTempDir;

const std::string kFixture = std::string(MW_SOURCE_DIR) + "/tests/fixtures/sounds";

// Reads a little-endian number of up to four bytes, lowest byte first: 0x22 0x56 gives 0x5622,
// which is 22050. The cast to uint8_t comes first because a plain char of 0x80 or more may be
// negative and would fill the upper bits with ones.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

TEST(SoundsToolTest, EachSoundBecomesAMonoSixteenBitWavFile) {
    ToolTempDir dir;
    const std::string out = dir.path() + "/wav";
    auto run = RunMeanwhile({"sounds", "--content", kFixture, "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    // Sorted by id; the peak is the synthesiser's, so only its form is fixed here.
    EXPECT_TRUE(std::regex_match(run.out, std::regex("music/tune  2\\.000 s  peak 0\\.\\d\\d  " + out +
                                                     "/music/tune\\.wav\n"
                                                     "sfx/blip  0\\.080 s  peak 0\\.40  " + out + "/sfx/blip\\.wav\n")))
        << run.out;

    // The sample count is the printed length times the rate: 2.000 s at 22050 is 44100, and 0.080
    // s is 1764.
    const struct {
        const char* file;
        uint32_t samples;
    } files[] = {{"/music/tune.wav", 44100}, {"/sfx/blip.wav", 1764}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string b = ReadWhole(out + f.file);
        // A 44-byte header and two bytes a sample, so 3572 bytes for the blip. This has to stop
        // the test on failure, since the reads below index into the bytes.
        ASSERT_EQ(b.size(), 44 + 2 * f.samples);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes in all.
        EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Le(b, 16, 4), 16u);     // format block
        EXPECT_EQ(Le(b, 20, 2), 1u);      // PCM
        EXPECT_EQ(Le(b, 22, 2), 1u);      // mono
        EXPECT_EQ(Le(b, 24, 4), 22050u);  // rate
        EXPECT_EQ(Le(b, 28, 4), 44100u);  // bytes a second
        // Bytes in one sample frame: one channel of two bytes.
        EXPECT_EQ(Le(b, 32, 2), 2u);
        EXPECT_EQ(Le(b, 34, 2), 16u);
        EXPECT_EQ(b.substr(36, 4), "data");
        EXPECT_EQ(Le(b, 40, 4), 2 * f.samples);
    }

    // Named ids write only those.
    const std::string one = dir.path() + "/one";
    run = RunMeanwhile({"sounds", "--content", kFixture, "--out", one, "sfx/blip"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(one + "/sfx/blip.wav"));
    EXPECT_FALSE(fs::exists(one + "/music"));
}

TEST(SoundsToolTest, BadIdsAndOutputsAreRefusedBeforeAnythingIsWritten) {
    ToolTempDir dir;
    const std::string out = dir.path() + "/wav";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string error;
    } cases[] = {
        {{"sfx/blip", "sfx/blop"}, 2, "meanwhile sounds: no sound 'sfx/blop' in '" + kFixture + "'\n"},
        {{"item/hat"}, 2, "meanwhile sounds: 'item/hat' is not a sound (a SoundEffect or a MusicPiece)\n"},
        {{"--frobnicate"}, 2, "meanwhile sounds: unknown option '--frobnicate'\n"},
    };
    // The first case puts a good id before the bad one and still expects no output folder, so the
    // ids must be checked before the first file is written.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"sounds", "--content", kFixture, "--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunMeanwhile(args);
        EXPECT_EQ(run.status, c.status) << c.error;
        // Only the first line of the error is fixed. With no line end at all, npos + 1 wraps to 0
        // and the empty string fails the comparison.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.error);
        EXPECT_FALSE(fs::exists(out)) << c.error;
    }
    // Into the content folder, or anywhere under it, never.
    for (const std::string& inside : {kFixture, kFixture + "/wav", kFixture + "/../sounds/x"}) {
        // The last of these paths steps out of the fixture and back in, so it still ends inside
        // it.
        auto run = RunMeanwhile({"sounds", "--content", kFixture, "--out", inside});
        EXPECT_EQ(run.status, 2) << inside;
        EXPECT_NE(run.err.find("is inside the content folder"), std::string::npos) << run.err;
    }
    // The fixture lies in the source tree, where a file written by mistake would stay after the
    // test.
    EXPECT_FALSE(fs::exists(kFixture + "/sfx"));
    EXPECT_FALSE(fs::exists(kFixture + "/wav"));
}

}  // namespace
}  // namespace mw
