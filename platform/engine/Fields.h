#pragma once
// Named fields of components, records and plain structs, so that content
// sets them by name. A type lists its fields once:
//
//   t.Field("speed", &Mover::speed);
//
// and the loader applies a content object to it, checking every value's kind
// and resolving references (records by id, templates by id, objects by path
// inside the tree being built).
#include <bit>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/Value.h"
#include "platform/engine/Error.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace mw {

class Record;
class Template;
class GameObject;
class Component;

template <class R>
const R* RecordCast(const Record* r);  // Record.h
template <class C>
C* ComponentOn(GameObject* object);  // GameObject.h

// What a value refers to while content is applied.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual const Record* FindRecord(std::string_view id) = 0;
    virtual const Template* FindTemplate(std::string_view id) = 0;
    // An object of the tree being built, by path from its root ("" is the
    // root, "Body/Head" a grandchild). nullptr when no tree is being built.
    virtual GameObject* FindObject(std::string_view path) = 0;
    virtual const std::string& file() const = 0;

    Error Fail(const Value& at, std::string message) const {
        return Error{file(), at.Where(), std::move(message)};
    }
};

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Color, Rotation, Enum, Record, Template, Object, Component, Struct, Array };

// What reading one member costs, shared by every field: a cast per class
// from the erased object to it, the member's byte offset, and a reader per
// member type. A field itself is data only, so a large registry stays small.
struct FieldSlot {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // Record, component, enum or struct type name, for tools; a function so a
    // type may hold references to itself.
    std::string (*typeName)() = nullptr;
    void* (*self)(void* erased) = nullptr;
    std::ptrdiff_t offset = 0;
    Status (*read)(void* member, const Value&, LoadContext&) = nullptr;
    // Where a std::string member takes the JSON path of the value's parent
    // before the value is read (-1: nowhere); see NoteRecordPath.
    std::ptrdiff_t notePath = -1;

    Status Set(void* erased, const Value& v, LoadContext& ctx) const;
};

template <class Erased>
struct FieldInfo : FieldSlot {
    Status set(Erased& object, const Value& v, LoadContext& ctx) const { return Set(&object, v, ctx); }
};

template <class Erased>
using FieldTable = std::vector<FieldInfo<Erased>>;

// The byte offset of a data member. The Itanium C++ ABI (g++ and clang, on
// desktop and wasm32) represents a data member pointer as exactly that.
template <class M, class Class>
std::ptrdiff_t MemberOffset(M Class::*member) {
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a data member pointer is not an offset here");
    return std::bit_cast<std::ptrdiff_t>(member);
}

template <class Class, class Erased>
void* ErasedSelf(void* erased) {
    return &static_cast<Class&>(*static_cast<Erased*>(erased));
}

// What a field of type M needs besides its name and place.
struct MemberCodec {
    FieldKind kind;
    std::string (*typeName)();
    Status (*read)(void* member, const Value&, LoadContext&);
};

// Out of line so that each registration is a call with constants.
template <class Erased>
[[gnu::noinline]] void AddField(FieldTable<Erased>& table, const char* name, const MemberCodec& codec,
                                void* (*self)(void*), std::ptrdiff_t offset) {
    FieldInfo<Erased>& info = table.emplace_back();
    info.name = name;
    info.kind = codec.kind;
    info.typeName = codec.typeName;
    info.self = self;
    info.offset = offset;
    info.read = codec.read;
}

// Enumerations may give their value names so content can write "RED_DRAGONS".
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

template <class M, class Enable = void>
struct FieldCodec;  // no codec: the field's type cannot be set from content

template <class M>
Status ReadMember(void* member, const Value& v, LoadContext& ctx) {
    return FieldCodec<M>::Read(*static_cast<M*>(member), v, ctx);
}

template <class M>
inline constexpr MemberCodec kMemberCodec{FieldCodec<M>::kind, &FieldCodec<M>::TypeName, &ReadMember<M>};

template <class S>
concept DescribedStruct = requires { &S::Describe; };

template <class Class, class Erased>
class FieldBuilder {
public:
    explicit FieldBuilder(FieldTable<Erased>& table) : table_(table) {}

    template <class M>
    FieldBuilder& Field(const char* name, M Class::*member) {
        AddField(table_, name, kMemberCodec<M>, &ErasedSelf<Class, Erased>, MemberOffset(member));
        return *this;
    }

    FieldTable<Erased>& table() { return table_; }

private:
    FieldTable<Erased>& table_;
};

// Applies every member of a content object through a field table; unknown
// keys are errors so a misspelt field never goes unnoticed. Keys listed in
// `skip` are handled by the caller.
Status ApplySlots(void* object, const Value& v, LoadContext& ctx,
                  const FieldSlot* (*find)(const void* finder, std::string_view key), const void* finder,
                  std::initializer_list<std::string_view> skip);

template <class Erased, class Find>
Status ApplyFields(Erased& object, const Value& v, LoadContext& ctx, Find findField,
                   std::initializer_list<std::string_view> skip = {}) {
    auto find = [](const void* finder, std::string_view key) -> const FieldSlot* {
        const FieldInfo<Erased>* f = (*static_cast<const Find*>(finder))(key);
        return f;
    };
    return ApplySlots(&object, v, ctx, find, &findField, skip);
}

template <class Erased>
const FieldInfo<Erased>* FindIn(const FieldTable<Erased>& table, std::string_view key) {
    for (const auto& f : table)
        if (f.name == key) return &f;
    return nullptr;
}

template <>
struct FieldCodec<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string TypeName() { return "int"; }
    static Status Read(int& out, const Value& v, LoadContext& ctx) {
        if (!v.IsNumber()) return ctx.Fail(v, "expected a whole number");
        double d = v.AsNumber();
        if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
            return ctx.Fail(v, "expected a whole number");
        out = static_cast<int>(d);
        return Ok();
    }
};

template <>
struct FieldCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string TypeName() { return "float"; }
    static Status Read(float& out, const Value& v, LoadContext& ctx) {
        if (!v.IsNumber()) return ctx.Fail(v, "expected a number");
        out = static_cast<float>(v.AsNumber());
        return Ok();
    }
};

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string TypeName() { return "bool"; }
    static Status Read(bool& out, const Value& v, LoadContext& ctx) {
        if (!v.IsBool()) return ctx.Fail(v, "expected true or false");
        out = v.AsBool();
        return Ok();
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string TypeName() { return "string"; }
    static Status Read(std::string& out, const Value& v, LoadContext& ctx) {
        if (!v.IsString()) return ctx.Fail(v, "expected a string");
        out = v.AsString();
        return Ok();
    }
};

// Numbers in arrays: [x, y], [x, y, z], [r, g, b, a].
Status ReadFloats(float* out, size_t n, size_t minimum, const Value& v, LoadContext& ctx);

template <>
struct FieldCodec<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static std::string TypeName() { return "vec2"; }
    static Status Read(Vec2& out, const Value& v, LoadContext& ctx) {
        float f[2] = {0, 0};
        if (Status s = ReadFloats(f, 2, 2, v, ctx)) return s;
        out = {f[0], f[1]};
        return Ok();
    }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static std::string TypeName() { return "vec3"; }
    static Status Read(Vec3& out, const Value& v, LoadContext& ctx) {
        float f[3] = {0, 0, 0};
        if (Status s = ReadFloats(f, 3, 2, v, ctx)) return s;  // z may be left out
        out = {f[0], f[1], f[2]};
        return Ok();
    }
};

template <>
struct FieldCodec<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string TypeName() { return "color"; }
    static Status Read(Color& out, const Value& v, LoadContext& ctx) {
        float f[4] = {0, 0, 0, 1};
        if (Status s = ReadFloats(f, 4, 3, v, ctx)) return s;  // alpha may be left out
        out = {f[0], f[1], f[2], f[3]};
        return Ok();
    }
};

// A rotation is written as degrees about z, or as a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
    static constexpr FieldKind kind = FieldKind::Rotation;
    static std::string TypeName() { return "rotation"; }
    static Status Read(Quat& out, const Value& v, LoadContext& ctx) {
        if (v.IsNumber()) {
            out = Quat::FromZDegrees(static_cast<float>(v.AsNumber()));
            return Ok();
        }
        float f[4] = {0, 0, 0, 1};
        if (Status s = ReadFloats(f, 4, 4, v, ctx)) return s;
        out = {f[0], f[1], f[2], f[3]};
        return Ok();
    }
};

using EnumValue = std::pair<const char*, int>;

// The part of reading an enumeration that is the same for all of them;
// `values` is null for one without names.
Status ReadEnum(int& out, const Value& v, LoadContext& ctx, const EnumValue* values, size_t count,
                std::string (*typeName)());
std::string EnumTypeName(std::string_view qualified);  // without its namespace

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string TypeName() {
        if constexpr (EnumNames<E>::defined) return EnumTypeName(EnumNames<E>::typeName);
        else return "enum";
    }
    static Status Read(E& out, const Value& v, LoadContext& ctx) {
        int i = 0;
        Status s;
        if constexpr (EnumNames<E>::defined)
            s = ReadEnum(i, v, ctx, EnumNames<E>::values, std::size(EnumNames<E>::values), &TypeName);
        else
            s = ReadEnum(i, v, ctx, nullptr, 0, &TypeName);
        if (s) return s;
        out = static_cast<E>(i);
        return Ok();
    }
};

// The loop of reading an array, the same for every element type: `reset`
// empties the vector and makes room for n, `append` reads one element onto
// its end (and leaves the vector as it was when that fails).
Status ReadArray(void* out, const Value& v, LoadContext& ctx, void (*reset)(void* out, size_t n),
                 Status (*append)(void* out, const Value& item, LoadContext& ctx));

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string TypeName() { return FieldCodec<T>::TypeName() + "[]"; }
    static Status Read(std::vector<T>& out, const Value& v, LoadContext& ctx) {
        auto reset = [](void* o, size_t n) {
            auto& items = *static_cast<std::vector<T>*>(o);
            items.clear();
            items.reserve(n);
        };
        auto append = [](void* o, const Value& item, LoadContext& c) -> Status {
            T element{};
            if (Status s = FieldCodec<T>::Read(element, item, c)) return s;
            static_cast<std::vector<T>*>(o)->push_back(std::move(element));
            return Ok();
        };
        return ReadArray(&out, v, ctx, reset, append);
    }
};

// A shared record, written as its id; null for none. `cast` gives the record
// if it is of the field's type.
Status ReadRecord(const Record*& out, const Value& v, LoadContext& ctx, const Record* (*cast)(const Record*),
                  std::string (*typeName)());

template <class R>
struct FieldCodec<const R*, std::enable_if_t<std::is_base_of_v<Record, R>>> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string TypeName() { return R::StaticType().name; }
    static Status Read(const R*& out, const Value& v, LoadContext& ctx) {
        const Record* r = out;
        auto cast = [](const Record* x) -> const Record* { return RecordCast<R>(x); };
        Status s = ReadRecord(r, v, ctx, cast, &TypeName);
        out = static_cast<const R*>(r);
        return s;
    }
};

template <>
struct FieldCodec<const Template*> {
    static constexpr FieldKind kind = FieldKind::Template;
    static std::string TypeName() { return "template"; }
    static Status Read(const Template*& out, const Value& v, LoadContext& ctx) {
        if (v.IsNull()) {
            out = nullptr;
            return Ok();
        }
        if (!v.IsString()) return ctx.Fail(v, "expected the id of a template");
        out = ctx.FindTemplate(v.AsString());
        if (!out) return ctx.Fail(v, "no template '" + v.AsString() + "'");
        return Ok();
    }
};

Status ResolveObjectPath(GameObject*& out, const Value& v, LoadContext& ctx);

// A scene object inside the same tree, written as a path from its root.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_same_v<T, GameObject>>> {
    static constexpr FieldKind kind = FieldKind::Object;
    static std::string TypeName() { return "GameObject"; }
    static Status Read(Ref<T>& out, const Value& v, LoadContext& ctx) {
        GameObject* o = nullptr;
        if (Status s = ResolveObjectPath(o, v, ctx)) return s;
        out = Ref<T>(o);
        return Ok();
    }
};

// A component: the first one of that type on the object at the path. `on`
// finds it on an object.
Status ReadComponent(Component*& out, const Value& v, LoadContext& ctx, Component* (*on)(GameObject*),
                     std::string (*typeName)());

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<!std::is_same_v<C, GameObject>>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static std::string TypeName() { return C::StaticType().name; }
    static Status Read(Ref<C>& out, const Value& v, LoadContext& ctx) {
        Component* c = nullptr;
        auto on = [](GameObject* o) -> Component* { return ComponentOn<C>(o); };
        if (Status s = ReadComponent(c, v, ctx, on, &TypeName)) return s;
        out = Ref<C>(static_cast<C*>(c));
        return Ok();
    }
};

// A plain struct held by value, with `static void Describe(FieldBuilder<S, S>&)`.
template <class S>
struct FieldCodec<S, std::enable_if_t<DescribedStruct<S>>> {
    static constexpr FieldKind kind = FieldKind::Struct;
    static std::string TypeName() { return S::kTypeName; }
    static const FieldTable<S>& Table() {
        static const FieldTable<S> table = [] {
            FieldTable<S> t;
            FieldBuilder<S, S> b(t);
            S::Describe(b);
            return t;
        }();
        return table;
    }
    static Status Read(S& out, const Value& v, LoadContext& ctx) {
        return ApplyFields<S>(out, v, ctx, [](std::string_view key) { return FindIn(Table(), key); });
    }
};

}  // namespace mw

// Names for an enumeration's values, at namespace scope of mw:
//   MW_ENUM_NAMES(Factions, {"NONE", -1}, {"DOPE_BRASKS", 0}, {"RED_DRAGONS", 1})
#define MW_ENUM_NAMES(Enum, ...)                                                            \
    template <>                                                                             \
    struct EnumNames<Enum> {                                                                \
        static constexpr bool defined = true;                                               \
        static constexpr const char* typeName = #Enum;                                      \
        static constexpr std::pair<const char*, int> values[] = {__VA_ARGS__};              \
    };
