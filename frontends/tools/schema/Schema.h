#pragma once
// The JSON Schema of content files, generated from the type registries: the
// record types, the component types with their fields and operations, the
// enumerations by name and the object shape. One file covers the three kinds
// of content file ({"records"}, {"template", "root"}, {"scene", "objects"}).
//
// Besides standard keywords it marks two kinds of string for the lint:
// "x-record" (the id of a record of that type) and "x-content-path" (a file
// inside the content folder). Editors ignore them.
#include <string>
#include <vector>

#include "platform/content/Value.h"

namespace mw::tools {

// The file name under schema/ at the repository root.
inline constexpr const char* kSchemaFileName = "content.schema.json";

struct GeneratedSchema {
    std::string text;  // the schema, as written to disk
    // Field types the generator has no schema for ("Beat.lines: Line[]");
    // those fields accept anything.
    std::vector<std::string> gaps;
};

// Generated from the types registered in this program.
GeneratedSchema GenerateContentSchema();

// The same schema, parsed, for validation (generated once per program).
const Value& ContentSchema();

}  // namespace mw::tools
