// meanwhile explore [--content DIR] [--store FILE] [--level N]... [--budget SECONDS] [--json FILE] [--set KEY=VALUE]...
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "frontends/host/OutputFile.h"
#include "frontends/tools/ToolCommands.h"
#include "frontends/tools/explore/ExploreReport.h"
#include "frontends/tools/explore/Explorer.h"
#include "frontends/tools/explore/SavedValues.h"
#include "frontends/host/SetOption.h"
#include "platform/content/Content.h"
#include "platform/log/Log.h"

namespace mw::tools {
namespace {

constexpr const char* kUsage =
    "usage: meanwhile explore [--content DIR] [--store FILE] [--level N]... [--budget SECONDS] [--json FILE]\n"
    "                         [--set KEY=VALUE]...\n";
constexpr double kDefaultBudget = 300;

// Returns the exit status for a bad command line, so that callers can report and leave in one
// statement.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile explore: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

bool ParseLevel(const char* s, int& out) {
    // strtol would take a sign, and would read empty text as 0, the first level; both are turned
    // away before it runs.
    if (!*s || *s == '-' || *s == '+') return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // The upper limit also keeps the cast to int within range.
    if (errno || *end || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseBudget(const char* s, double& out) {
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // strtod accepts "inf" and "nan", and nan would pass both range comparisons, so finiteness is
    // tested separately.
    if (errno || *end || !*s || !std::isfinite(v) || v <= 0 || v > 86400) return false;
    out = v;
    return true;
}

}  // namespace

// Runs in the order options, output checks, saved values, content, exploring, report. The exit
// status is 2 for bad options or an unreadable store, and 1 for an output or content error or a
// result that counts as failed.
int ExploreCommand(int argc, char** argv) {
    std::string contentDir = "content", storePath, jsonPath;
    std::vector<std::pair<std::string, PrefValue>> sets;
    explore::ExploreOptions options;
    options.budgetSeconds = kDefaultBudget;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a != "--content" && a != "--store" && a != "--level" && a != "--budget" && a != "--json" && a != "--set")
            return Usage("unknown option '" + a + "'");
        if (i + 1 >= argc) return Usage(a + " needs a value");
        // The next argument is taken as the value whatever it looks like: "--json --set" names a
        // file "--set". Repeated --level and --set options add up, while for the others the last
        // one counts.
        const char* v = argv[++i];
        if (a == "--content") contentDir = v;
        else if (a == "--store") storePath = v;
        else if (a == "--json") jsonPath = v;
        else if (a == "--set") {
            auto set = ParseSetOption(v);
            if (!set) return Usage(set.error().message);
            sets.push_back(std::move(*set));
        }
        else if (a == "--level") {
            int n = 0;
            if (!ParseLevel(v, n)) return Usage("--level takes a level number (0 for the first), not '" + std::string(v) + "'");
            options.levels.push_back(n);
        } else if (!ParseBudget(v, options.budgetSeconds)) {
            return Usage("--budget takes a number of seconds (above 0, up to 86400), not '" + std::string(v) + "'");
        }
    }
    {
        // The report never lands on what the run reads.
        const RunFiles files = ReportFiles(storePath, contentDir, jsonPath);
        // A Status that tests true carries an error, the reverse of the Result values below.
        if (Status clash = CheckOutputs(files)) return Usage(clash->ToString());
        // Checked before the run, so that a missing folder shows up now and not after the whole
        // budget is spent.
        if (Status folder = CheckOutputFolders(files)) {
            std::fprintf(stderr, "meanwhile explore: %s\n", folder->ToString().c_str());
            return 1;
        }
    }
    if (!storePath.empty()) {
        auto values = explore::ReadSavedValues(storePath);
        if (!values) return Usage(values.error().ToString());
        options.start = std::move(*values);
    }
    // Applied after the store's values, so the command line wins; of two --set options for one
    // key, the later one stays.
    for (auto& [key, value] : sets) options.start[key] = std::move(value);
    DiskFiles disk;
    auto content = Content::Load(disk, contentDir);
    if (!content) {
        std::fprintf(stderr, "meanwhile explore: %s\n", content.error().ToString().c_str());
        return 1;
    }
    // The game's own log lines belong in the report, not on the terminal.
    Log::SetQuiet(true);
    explore::ExploreResult result = explore::Explore(**content, options);
    Log::SetQuiet(false);
    std::fputs(explore::ReportText(result).c_str(), stdout);
    if (!jsonPath.empty()) {
        // The text report is already on stdout, so a failed write loses only the JSON, though the
        // exit status still becomes 1.
        if (Status s = WriteOutputFile(jsonPath, explore::ReportJson(result), "the report")) {
            std::fprintf(stderr, "meanwhile explore: %s\n", s->ToString().c_str());
            return 1;
        }
    }
    return result.Failed() ? 1 : 0;
}

}  // namespace mw::tools
