// `--set KEY=VALUE` on the command line: what each text gives, and a run that
// starts where it says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/host/SetOption.h"
#include "tests/support/RunMeanwhile.h"

namespace mw {
namespace {

// The index given to PrefValue picks the type: 0 an int, 1 a float, 2 a string. Comparing the
// values therefore checks the type too: "1234" in quotes must not come back as a number.
TEST(SetOptionTest, EachTextGivesTheValueAPersonMeans) {
    struct Case {
        const char* text;
        const char* key;
        PrefValue value;
    };
    // A whole number gives an int, and a point or an exponent a float, even for 2e3. The key ends
    // at the first equals sign, so A=b=c gives "b=c". 2147483648 is one more than the largest int
    // and is refused, not turned into a float.
    const std::vector<Case> cases = {
        {"CurrentLevel=3", "CurrentLevel", PrefValue(std::in_place_index<0>, 3)},
        {"RegularCurrency=-20", "RegularCurrency", PrefValue(std::in_place_index<0>, -20)},
        {"Speed=1.5", "Speed", PrefValue(std::in_place_index<1>, 1.5f)},
        {"Speed=2e3", "Speed", PrefValue(std::in_place_index<1>, 2000.0f)},
        {"Name=Vinnie", "Name", PrefValue(std::in_place_index<2>, std::string("Vinnie"))},
        {"Code=\"1234\"", "Code", PrefValue(std::in_place_index<2>, std::string("1234"))},  // quoted: a string
        {"Hex=0x10", "Hex", PrefValue(std::in_place_index<2>, std::string("0x10"))},
        {"Empty=", "Empty", PrefValue(std::in_place_index<2>, std::string())},
        {"A=b=c", "A", PrefValue(std::in_place_index<2>, std::string("b=c"))},
        {"Big=2147483648", "Big", PrefValue()},  // out of an int's range: refused
        {"=3", "", PrefValue()},
        {"NoValue", "", PrefValue()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = ParseSetOption(c.text);
        // Rows with an empty key and the Big row are the ones to be refused. Their PrefValue() is
        // a filler that the loop skips before comparing values.
        const bool refused = std::string(c.key).empty() || std::string(c.text).rfind("Big", 0) == 0;
        ASSERT_EQ(r.ok(), !refused) << (r.ok() ? "" : r.error().ToString());
        if (refused) {
            EXPECT_NE(r.error().message.find("--set"), std::string::npos);
            continue;
        }
        EXPECT_EQ(r->first, c.key);
        EXPECT_EQ(r->second, c.value);
    }
}

TEST(SetOptionTest, ARunStartsFromTheValuesSet) {
    const std::string content = std::string(MW_SOURCE_DIR) + "/content";
    test::ToolRun r = test::RunMeanwhile({"run", "--content", content, "--set", "CurrentLevel=3", "--set", "ITEM_Wallet=1",
                                          "--seconds", "0.1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The value counts levels from zero and the template's name from one, so 3 loads level_04.
    EXPECT_NE(r.out.find(R"("kind":"load","what":"level","template":"level_04","level":3)"), std::string::npos) << r.out;
    // Without an equals sign the run has to end with status 2 and explain itself on the error
    // stream.
    r = test::RunMeanwhile({"run", "--content", content, "--set", "Level"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--set takes KEY=VALUE"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace mw
