#pragma once
// Runs the built `meanwhile` (beside this test binary) with arguments and
// gives its exit status and what it wrote: tests of the command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace mw::test {

struct ToolRun {
    int status = -1;  // exit status; -1 when it did not run or exit
    int signal = 0;   // the signal that ended it, if one did
    std::string out, err;
};

class ToolTempDir {
public:
    ToolTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw-tools-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ToolTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string MeanwhileBinary() {
    std::error_code ec;
    return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "meanwhile").string();
}

inline ToolRun RunMeanwhile(const std::vector<std::string>& args) {
    ToolRun run;
    const std::string binary = MeanwhileBinary();
    ToolTempDir dir;
    if (dir.path().empty() || !std::filesystem::exists(binary)) {
        run.err = "no binary at " + binary + " (build the meanwhile target)";
        return run;
    }
    const std::string out = dir.path() + "/stdout", err = dir.path() + "/stderr";
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.out = ReadWhole(out);
    run.err = ReadWhole(err);
    return run;
}

}  // namespace mw::test
