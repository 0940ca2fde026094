// The services settings of a run whose content lies in a folder with no
// settings beside it: one plain line says the services are off, no error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/RunMeanwhile.h"

namespace mw::test {
namespace {

TEST(ServicesLookupTest, ContentWithNoSettingsBesideItRunsWithTheServicesOff) {
    // This fixture's folder has no config/ of its own beside it.
    const std::string content = std::string(MW_SOURCE_DIR) + "/tests/fixtures/look/story";
    ToolRun r = RunMeanwhile({"run", "--content", content, "--seconds", "0.1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("services config:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"level\":\"error\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("services: off (no " + std::string(MW_SOURCE_DIR) + "/tests/fixtures/look/config/services.json"),
              std::string::npos)
        << r.out;
}

// An installed game keeps its settings in config/ beside the program.
TEST(ServicesLookupTest, TheSettingsBesideTheProgramAreFound) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A second name for the program in a folder of its own (a hard link: the
    // program sees the folder it was started from).
    const fs::path program = MeanwhileBinary();
    const fs::path folder = program.parent_path() / "services-lookup-test";
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "config", ec);
    fs::create_hard_link(program, folder / "meanwhile", ec);
    if (ec) GTEST_SKIP() << "cannot link the program: " << ec.message();
    fs::copy_file(std::string(MW_SOURCE_DIR) + "/config/services.json", folder / "config" / "services.json", ec);
    ASSERT_FALSE(ec) << ec.message();

    const std::string content = std::string(MW_SOURCE_DIR) + "/tests/fixtures/look/story";
    ToolRun r;
    {
        // RunMeanwhile starts the program beside the test binary: this one is elsewhere.
        const std::string out = (folder / "out.txt").string();
        const std::string cmd = "'" + (folder / "meanwhile").string() + "' run --content '" + content + "' --seconds 0.1 > '" + out +
                                "' 2>&1";
        r.status = std::system(cmd.c_str());
        r.out = ReadWhole(out);
    }
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("services: off"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("attribution: started"), std::string::npos) << r.out;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace mw::test
