/*
 * Runs the meanwhile tool with real argument lists and checks its exit status and printed text: 0
 * for clean content, 1 for content with an error, 2 for a bad command line. Findings are expected
 * on standard output, complaints about arguments on standard error.
 */
#include <gtest/gtest.h>

#include "tests/support/RunMeanwhile.h"

namespace mw::test {
namespace {

namespace fs = std::filesystem;

const std::string kFixture = std::string(MW_SOURCE_DIR) + "/tests/fixtures/lint/clean";

TEST(LintCommandTest, ExitsZeroOnCleanContentAndOneOnAnError) {
    ToolRun clean = RunMeanwhile({"lint", "--content", kFixture});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "0 errors, 0 warnings\n");

    ToolTempDir dir;
    const std::string content = dir.path() + "/content";
    fs::copy(kFixture, content, fs::copy_options::recursive);
    // The story still names this picture, so its absence is the one error expected.
    fs::remove(content + "/art/pic.png");
    // The trailing slash is deliberate: the path in the finding must still have a single slash
    // before story.json.
    ToolRun faulty = RunMeanwhile({"lint", "--content", content + "/"});
    EXPECT_EQ(faulty.status, 1) << faulty.err;
    EXPECT_EQ(faulty.out, "error: " + content +
                              "/story.json: /records/0/image: no file 'art/pic.png' in the content folder\n"
                              "1 error, 0 warnings\n");
}

TEST(LintCommandTest, ABadCommandLineExitsTwoNamingTheArgument) {
    struct Case {
        std::vector<std::string> args;
        const char* firstLine;
    };
    const Case cases[] = {
        {{"lint", "--strict"}, "meanwhile lint: unknown argument '--strict'"},
        {{"lint", "--content"}, "meanwhile lint: --content needs a folder"},
        {{"lint", "--content", "/no/such/folder"}, "meanwhile lint: --content '/no/such/folder' is not a folder"},
        {{"schema", "--out"}, "meanwhile schema: --out needs a folder"},
        {{"schema", "-o", "x"}, "meanwhile schema: unknown argument '-o'"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunMeanwhile(c.args);
        EXPECT_EQ(run.status, 2) << c.firstLine << "\n" << run.err;
        // Only the first line is compared, so more text may follow it. Without a newline, find
        // gives npos and substr takes everything.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    }
}

}  // namespace
}  // namespace mw::test
