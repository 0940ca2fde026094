#pragma once
// The enumerations and value structs that component and record fields name
// only by type name. The type registries cannot list their values or fields,
// so this catalogue does; the schema generator reports any type name it
// meets that is missing here, so a new one can never be left out silently.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Fields.h"

namespace mw::tools {

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;

    const char* NameOf(int value) const;  // nullptr when not a value
};

struct StructField {
    std::string name;
    FieldKind kind;
    std::string typeName;
};

struct StructInfo {
    std::string name;
    std::vector<StructField> fields;
};

const std::vector<EnumInfo>& KnownEnums();
const std::vector<StructInfo>& KnownStructs();
const EnumInfo* FindEnum(std::string_view name);
const StructInfo* FindStruct(std::string_view name);

}  // namespace mw::tools
