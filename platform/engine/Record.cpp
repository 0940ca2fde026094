/*
 * Keeps the list of registered record types and answers type and field questions by walking the
 * base chain from the most derived type upwards.
 */
#include "platform/engine/Record.h"

namespace mw {
namespace {
// A function-local static is built on first use, so types can register from static initialisers
// whatever order the sources are initialised in.
std::vector<const RecordType*>& Types() {
    static std::vector<const RecordType*> types;
    return types;
}
}  // namespace

const RecordType& Record::StaticType() {
    static const RecordType type = [] {
        RecordType t;
        t.name = "Record";
        return t;
    }();
    return type;
}

bool RecordType::IsA(const RecordType& other) const {
    for (const RecordType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo<Record>* RecordType::FindField(std::string_view field) const {
    // A field in a derived type hides one of the same name in its bases.
    for (const RecordType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

bool RecordType::Register(const RecordType* type) {
    Types().push_back(type);
    return true;
}

const RecordType* RecordType::Find(std::string_view name) {
    for (const RecordType* t : Types())
        if (name == t->name) return t;
    return nullptr;
}

const std::vector<const RecordType*>& RecordType::All() { return Types(); }

}  // namespace mw
