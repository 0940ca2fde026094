// `meanwhile stats [--content DIR] [--json]`: the story's figures for its
// writers; exit status 1 when a script does not read, 2 on a bad command line.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "frontends/tools/ToolCommands.h"
#include "frontends/tools/stats/StoryStats.h"

namespace mw::tools {
namespace {

// Returns the exit status, so a caller can print the problem and leave in one statement.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile stats: %s\nusage: meanwhile stats [--content DIR] [--json]\n", problem.c_str());
    return 2;
}

}  // namespace

int StatsCommand(int argc, char** argv) {
    std::string content = "content";
    bool json = false;
    // The arguments start at 2, after the program's name and the command's.
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content") {
            // The bounds test comes first, so argv[i + 1] is read only when it exists; an empty
            // name is refused as well.
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--content needs a folder");
            content = argv[++i];
        } else if (a == "--json") {
            json = true;
        } else {
            return Usage("unknown argument '" + a + "'");
        }
    }
    while (content.size() > 1 && content.back() == '/') content.pop_back();
    struct stat st {};
    if (stat(content.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Usage("--content '" + content + "' is not a folder");
    DiskFiles files;
    auto stats = StatsOfStory(files, content);
    // The error goes to stderr, so stdout carries either the whole report or nothing.
    if (!stats) {
        std::fprintf(stderr, "%s\n", stats.error().ToString().c_str());
        return 1;
    }
    // The report is built whole before it is printed.
    const std::string text = json ? StatsJson(*stats) : StatsText(*stats);
    std::fputs(text.c_str(), stdout);
    return 0;
}

}  // namespace mw::tools
