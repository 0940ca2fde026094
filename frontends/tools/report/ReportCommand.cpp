// `meanwhile report EVENTS_FILE [--json]`: the funnel of an events file, as a
// table or as JSON on stdout; lines left out go to stderr with their line.
// Exit status: 0 done (also with bad lines), 1 the file cannot be read, 2 bad arguments.
#include <cstdio>
#include <string>

#include "frontends/tools/ToolCommands.h"
#include "frontends/tools/report/Funnel.h"
#include "platform/content/FileSource.h"

namespace mw::tools {
namespace {

constexpr const char* kReportUsage = "usage: meanwhile report EVENTS_FILE [--json]\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile: %s\n%s", problem.c_str(), kReportUsage);
    return 2;
}

}  // namespace

int ReportCommand(int argc, char** argv) {
    std::string path;
    bool json = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kReportUsage, stdout);
            return 0;
        }
        if (a == "--json") json = true;
        else if (a.size() > 1 && a[0] == '-') return Usage("unknown option '" + a + "'");
        else if (!path.empty()) return Usage("one events file at a time");
        else path = a;
    }
    if (path.empty()) return Usage("name the events file");
    DiskFiles disk;
    auto funnel = ReadFunnel(disk, path);
    if (!funnel) {
        std::fprintf(stderr, "meanwhile: %s\n", funnel.error().ToString().c_str());
        return 1;
    }
    for (const Error& e : funnel->problems) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    const std::string out = json ? FunnelJson(*funnel) : FunnelTable(*funnel);
    std::fputs(out.c_str(), stdout);
    return 0;
}

}  // namespace mw::tools
