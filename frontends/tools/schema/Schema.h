#pragma once
// The JSON Schema of content files, generated from the type registries: the
// record types, the component types with their fields and operations, the
// enumerations by name and the object shape. One file covers the three kinds
// of content file ({"records"}, {"template", "root"}, {"scene", "objects"}).
//
// Besides standard keywords it marks two kinds of string for the lint:
// "x-record" (the id of a record of that type) and "x-content-path" (a file
// inside the content folder). Editors ignore them.
#include <map>
#include <string>
#include <vector>

#include "platform/content/Value.h"

namespace mw {
class Content;
}

namespace mw::tools {

// The file name under schema/ at the repository root.
inline constexpr const char* kSchemaFileName = "content.schema.json";

struct GeneratedSchema {
    std::string text;  // the schema, as written to disk
    // Field types the generator has no schema for ("Beat.lines: Line[]");
    // those fields accept anything.
    std::vector<std::string> gaps;
};

// The names one content folder holds, offered as "examples" where a field
// names a record or a template, so that an editor completes them. Examples
// rather than an enum: a name written but not yet loaded is no error here;
// the lint says whether it exists.
struct ContentNames {
    // Record ids by type name, each record under its own type and every base
    // type ("Record" holds them all); sorted.
    std::map<std::string, std::vector<std::string>> records;
    std::vector<std::string> templates;  // sorted
};

ContentNames NamesOf(const Content& content);

// Generated from the types registered in this program; with names, the
// content's names are added where fields name them.
GeneratedSchema GenerateContentSchema(const ContentNames* names = nullptr);

// The same schema, parsed, for validation (generated once per program).
const Value& ContentSchema();

}  // namespace mw::tools
