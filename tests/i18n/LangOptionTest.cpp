// `run --lang`: a language for one run, refused with the content's
// languages named when it has none of that code, and kept out of
// recordings (a line's length sets its timing).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunMeanwhile.h"

namespace mw::test {
namespace {

TEST(LangOptionTest, TheRunShowsTheLanguageAndRefusesOnesTheContentLacks) {
    const std::string content = std::string(MW_SOURCE_DIR) + "/content";
    ToolTempDir dir;
    const ToolRun pseudo = RunMeanwhile({"run", "--content", content, "--lang", "qps", "--seconds", "1", "--store", dir.path() + "/s.db"});
    EXPECT_EQ(pseudo.status, 0) << pseudo.err;
    EXPECT_NE(pseudo.out.find("\"text\":\"[Ðáý ţĥŕéé ŵíţĥóúţ ƥížžá."), std::string::npos) << pseudo.out.substr(0, 2000);
    EXPECT_EQ(pseudo.out.find("\"key\":\"Language\""), std::string::npos) << "the run's language is not saved";

    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case bad[] = {
        {{"--lang", "xx"}, "no language 'xx' in " },
        {{"--lang", "../de"}, "(there: en, "},
        {{"--lang", "de", "--record", dir.path() + "/r.rec"}, "--lang does not go with --record"},
        {{"--lang"}, "--lang needs a value"},
    };
    for (const Case& c : bad) {
        std::vector<std::string> args{"run", "--content", content, "--store", dir.path() + "/t.db"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun r = RunMeanwhile(args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace mw::test
