// The tools play in memory: without --store and --events they neither read
// nor write the player's own save and events in the user's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/RunMeanwhile.h"

namespace mw::test {
namespace {

// The data folder of a home of our own for the child processes.
class TemporaryHome {
public:
    // Points both variables at one folder for the child processes, which inherit them. The old
    // values are copied into strings before setenv, since it may invalidate the pointer getenv
    // gave.
    explicit TemporaryHome(const std::string& path) {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
            setenv(name, path.c_str(), 1);
        }
    }
    // Runs on an early return from a failed ASSERT too, so later tests in this process get their
    // own environment back.
    ~TemporaryHome() {
        for (const Saved& s : saved_) s.had ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
    }

private:
    struct Saved {
        const char* name;
        std::string value;
        // Tells a variable that was unset from one that was set but empty; the first has to be
        // unset again.
        bool had;
    };
    std::vector<Saved> saved_;
};

TEST(ToolsLeavePlayerDataTest, RunExploreAndSnapshotTouchNothingInTheUsersDataFolder) {
    ToolTempDir home;
    ASSERT_FALSE(home.path().empty());
    const std::string content = std::string(MW_SOURCE_DIR) + "/content";
    // The script and the picture go beside the home folder, not into it, because the folder has to
    // stay empty for the check below.
    const std::string script = home.path() + "/../mw-tools-script.txt";
    {
        std::ofstream(script) << "wait 1\ntap 100 700\nwait 1\n";
    }
    TemporaryHome env(home.path());
    std::vector<std::vector<std::string>> commands = {
        {"run", "--content", content, "--script", script, "--seconds", "3"},
        {"explore", "--content", content, "--level", "0"},
    };
    // The snapshot command is tried if the program's help lists it, on either stream.
    if (RunMeanwhile({"help"}).err.find("snapshot") != std::string::npos ||
        RunMeanwhile({"help"}).out.find("snapshot") != std::string::npos)
        commands.push_back({"snapshot", "--content", content, "--at", "1", "--out", home.path() + "/../mw-tools-frame.png"});
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        ToolRun r = RunMeanwhile(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::error_code ec;
        // On an error is_empty gives false, so a folder that has vanished fails the check as well.
        EXPECT_TRUE(std::filesystem::is_empty(home.path(), ec)) << "the tool wrote into the user's data folder";
    }
    std::filesystem::remove(script);
    std::filesystem::remove(home.path() + "/../mw-tools-frame.png");
}

}  // namespace
}  // namespace mw::test
