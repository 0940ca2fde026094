#pragma once
// Checks a parsed content file against the generated content schema. It
// knows exactly the keywords the generator writes: $ref, type, const, enum,
// minLength, items, minItems, maxItems, properties, required,
// additionalProperties, if/then/else, and oneOf picked by a discriminating
// property ("x-discriminator"). Every problem is kept, each with its JSON path.
#include <string>
#include <vector>

#include "platform/content/Value.h"

namespace mw::tools {

struct SchemaProblem {
    std::string where;
    std::string message;
};

// A string found where the schema expects a record id or a content path.
struct SchemaString {
    std::string where;
    std::string value;
    std::string recordType;  // record ids only
};

struct SchemaCheck {
    std::vector<SchemaProblem> problems;
    std::vector<SchemaString> recordIds;
    std::vector<SchemaString> contentPaths;
};

SchemaCheck ValidateAgainstSchema(const Value& document, const Value& schema);

}  // namespace mw::tools
