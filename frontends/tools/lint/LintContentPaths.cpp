// Files that content names (sprite images): present, and inside the folder,
// in the loader's own words.
#include <string>

#include "frontends/tools/lint/LintChecks.h"
#include "platform/content/ContentFiles.h"
#include "platform/render/Sprite.h"

namespace mw::tools {

void CheckContentPaths(const LintInput& in, Findings& out) {
    for (const LintFile& f : in.parsed) {
        for (const SchemaString& p : f.schema.contentPaths) {
            std::string why = ContentPath::Check(p.value);
            if (why.empty()) why = CheckNamedFile(in.files, in.root, p.value);
            if (!why.empty()) out.Error(f.path, p.where, why);
        }
    }
}

}  // namespace mw::tools
