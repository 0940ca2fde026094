#pragma once
// Content structs that remember the JSON path they were read from. Some
// checks can only run once a whole record (or all records) is loaded, such
// as a transition naming a parameter declared in a sibling field; the path
// lets those checks still point at the exact place in the file.
//
// A located struct has `std::string where` and, instead of `Describe`,
// `static void DescribeLocated(FieldBuilder<S, S>&)`.
#include <string>

#include "platform/engine/Fields.h"
#include "platform/engine/Record.h"

namespace mw {

template <class S>
concept LocatedStruct = requires {
    &S::DescribeLocated;
    &S::where;
};

template <class S>
struct FieldCodec<S, std::enable_if_t<LocatedStruct<S>>> {
    static constexpr FieldKind kind = FieldKind::Struct;
    static std::string TypeName() { return S::kTypeName; }
    static const FieldTable<S>& Table() {
        static const FieldTable<S> table = [] {
            FieldTable<S> t;
            FieldBuilder<S, S> b(t);
            S::DescribeLocated(b);
            return t;
        }();
        return table;
    }
    static Status Read(S& out, const Value& v, LoadContext& ctx) {
        out.where = v.path();
        return ApplyFields<S>(out, v, ctx, [](std::string_view key) -> const FieldInfo<S>* {
            for (const auto& f : Table())
                if (f.name == key) return &f;
            return nullptr;
        });
    }
};

// Makes every field of a record note the record's own JSON path (the parent
// of the field's), for checks that concern the record as a whole.
template <class R>
void NoteRecordPath(FieldTable<Record>& table, std::string R::*where) {
    for (auto& f : table) f.notePath = MemberOffset(where);
}

// "where" of a member of a located struct, for messages.
inline std::string At(const std::string& where, std::string_view key) { return Value::ChildPath(where, key); }

}  // namespace mw
