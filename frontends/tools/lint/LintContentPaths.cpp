// Files that content names (sprite images): present, and inside the folder.
#include <climits>
#include <cstdlib>
#include <string>

#include "frontends/tools/lint/LintChecks.h"
#include "platform/render/Sprite.h"

namespace mw::tools {
namespace {

std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

void CheckContentPaths(const LintInput& in, Findings& out) {
    const std::string realRoot = in.options.followLinksOnDisk ? RealPath(in.root) : std::string();
    for (const LintFile& f : in.parsed) {
        for (const SchemaString& p : f.schema.contentPaths) {
            std::string why = ContentPath::Check(p.value);
            if (!why.empty()) {
                out.Error(f.path, p.where, why);
                continue;
            }
            const std::string full = in.root + "/" + p.value;
            if (!in.files.Exists(full)) {
                out.Error(f.path, p.where, "no file '" + p.value + "' in the content folder");
                continue;
            }
            if (realRoot.empty()) continue;
            const std::string real = RealPath(full);
            if (real.empty() || real.compare(0, realRoot.size() + 1, realRoot + "/") != 0)
                out.Error(f.path, p.where, "'" + p.value + "' leads out of the content folder through a symbolic link");
        }
    }
}

}  // namespace mw::tools
