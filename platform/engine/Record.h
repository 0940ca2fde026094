#pragma once
// Shared read-only content records (story beats, items, sprites, ...). They
// are loaded once with the content and live as long as the game, so fields
// hold them as plain `const T*`.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Fields.h"

namespace mw {

class Record;

class RecordType {
public:
    const char* name = "";
    const RecordType* base = nullptr;
    std::unique_ptr<Record> (*create)() = nullptr;
    FieldTable<Record> fields;

    bool IsA(const RecordType& other) const;
    const FieldInfo<Record>* FindField(std::string_view field) const;

    static bool Register(const RecordType* type);
    static const RecordType* Find(std::string_view name);
    static const std::vector<const RecordType*>& All();
};

class Record {
public:
    virtual ~Record() = default;
    static const RecordType& StaticType();
    virtual const RecordType& GetType() const { return StaticType(); }
    // Checks across fields, run once every record of the content is read.
    virtual Status Validate() const { return Ok(); }

    std::string id;    // unique over all content
    std::string file;  // where it was written, for messages
    std::string where; // its JSON path in that file ("/records/3")
};

template <class R>
const R* RecordCast(const Record* r) {
    return r && r->GetType().IsA(R::StaticType()) ? static_cast<const R*>(r) : nullptr;
}

template <class Class>
RecordType MakeRecordType(const char* name, void (*describe)(FieldBuilder<Class, Record>&)) {
    RecordType t;
    t.name = name;
    t.base = &Class::Base::StaticType();
    if constexpr (!std::is_abstract_v<Class>)
        t.create = []() -> std::unique_ptr<Record> { return std::make_unique<Class>(); };
    FieldBuilder<Class, Record> b(t.fields);
    describe(b);
    return t;
}

}  // namespace mw

// In a record's class body (then write your own access specifier).
#define MW_RECORD(Class, BaseClass)                                               \
public:                                                                           \
    using Base = BaseClass;                                                       \
    static const ::mw::RecordType& StaticType();                                  \
    const ::mw::RecordType& GetType() const override { return StaticType(); }

// In the record's source, inside its namespace, followed by the describe body:
//   MW_DEFINE_RECORD(Dialogue) { t.Field("dialogue", &Dialogue::dialogue); }
#define MW_DEFINE_RECORD(Class)                                                   \
    static void Class##_Describe(::mw::FieldBuilder<Class, ::mw::Record>& t);     \
    const ::mw::RecordType& Class::StaticType() {                                 \
        static const ::mw::RecordType type =                                      \
            ::mw::MakeRecordType<Class>(#Class, &Class##_Describe);               \
        return type;                                                              \
    }                                                                             \
    [[maybe_unused]] static const bool Class##_registered =                       \
        ::mw::RecordType::Register(&Class::StaticType());                         \
    static void Class##_Describe([[maybe_unused]] ::mw::FieldBuilder<Class, ::mw::Record>& t)
