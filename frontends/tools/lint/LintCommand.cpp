// `meanwhile lint [--content DIR]`: one line per finding, errors first, then
// the counts; exit status 1 on any error, 2 on a bad command line.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "frontends/tools/ToolCommands.h"
#include "frontends/tools/lint/Lint.h"
#include "platform/content/FileSource.h"

namespace mw::tools {
namespace {

int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile lint: %s\nusage: meanwhile lint [--content DIR]\n", problem.c_str());
    return 2;
}

}  // namespace

int LintCommand(int argc, char** argv) {
    std::string content = "content";
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content") {
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--content needs a folder");
            content = argv[++i];
        } else {
            return Usage("unknown argument '" + a + "'");
        }
    }
    while (content.size() > 1 && content.back() == '/') content.pop_back();
    struct stat st {};
    if (stat(content.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Usage("--content '" + content + "' is not a folder");

    DiskFiles files;
    LintReport report = LintContent(files, content);
    const std::string text = report.ToText();
    std::fputs(text.c_str(), stdout);
    return report.errors() > 0 ? 1 : 0;
}

}  // namespace mw::tools
