// The services settings of a run whose content lies in a folder with no
// settings beside it: one plain line says the services are off, no error.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mw::test
