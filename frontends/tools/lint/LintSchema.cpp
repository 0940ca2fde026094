// Unknown fields and values of the wrong kind, from the content schema.
#include "frontends/tools/lint/LintChecks.h"
#include "frontends/tools/schema/Schema.h"

namespace mw::tools {

void CheckSchema(LintInput& in, Findings& out) {
    const Value& schema = ContentSchema();
    for (LintFile& f : in.parsed) {
        f.schema = ValidateAgainstSchema(f.doc, schema);
        for (const SchemaProblem& p : f.schema.problems) out.Error(f.path, p.where, p.message);
    }
}

}  // namespace mw::tools
