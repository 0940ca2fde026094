#pragma once
// Named fields of components, records and plain structs, so that content
// sets them by name. A type lists its fields once:
//
//   t.Field("speed", &Mover::speed);
//
// and the loader applies a content object to it, checking every value's kind
// and resolving references (records by id, templates by id, objects by path
// inside the tree being built).
#include <cmath>
#include <functional>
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

template <class Erased>
struct FieldInfo {
    std::string name;
    FieldKind kind;
    // Record, component, enum or struct type name, for tools; a function so a
    // type may hold references to itself.
    std::string (*typeName)() = nullptr;
    std::function<Status(Erased&, const Value&, LoadContext&)> set;
};

template <class Erased>
using FieldTable = std::vector<FieldInfo<Erased>>;

// Enumerations may give their value names so content can write "RED_DRAGONS".
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

template <class M, class Enable = void>
struct FieldCodec;  // no codec: the field's type cannot be set from content

template <class S>
concept DescribedStruct = requires { &S::Describe; };

template <class Class, class Erased>
class FieldBuilder {
public:
    explicit FieldBuilder(FieldTable<Erased>& table) : table_(table) {}

    template <class M>
    FieldBuilder& Field(const char* name, M Class::*member) {
        FieldInfo<Erased> info;
        info.name = name;
        info.kind = FieldCodec<M>::kind;
        info.typeName = &FieldCodec<M>::TypeName;
        info.set = [member](Erased& object, const Value& v, LoadContext& ctx) -> Status {
            Class& self = static_cast<Class&>(object);
            return FieldCodec<M>::Read(self.*member, v, ctx);
        };
        table_.push_back(std::move(info));
        return *this;
    }

    FieldTable<Erased>& table() { return table_; }

private:
    FieldTable<Erased>& table_;
};

// Applies every member of a content object through a field table; unknown
// keys are errors so a misspelt field never goes unnoticed. Keys listed in
// `skip` are handled by the caller.
template <class Erased, class Find>
Status ApplyFields(Erased& object, const Value& v, LoadContext& ctx, Find findField,
                   std::initializer_list<std::string_view> skip = {}) {
    if (!v.IsObject()) return ctx.Fail(v, "expected an object");
    for (const auto& [key, value] : v.members()) {
        bool skipped = false;
        for (auto s : skip) skipped = skipped || s == key;
        if (skipped) continue;
        const FieldInfo<Erased>* f = findField(key);
        if (!f) return ctx.Fail(value, "unknown field '" + key + "'");
        if (Status s = f->set(object, value, ctx)) return s;
    }
    return Ok();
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
inline Status ReadFloats(float* out, size_t n, size_t minimum, const Value& v, LoadContext& ctx) {
    if (!v.IsArray() || v.items().size() < minimum || v.items().size() > n)
        return ctx.Fail(v, "expected an array of " + std::to_string(minimum == n ? n : minimum) +
                               (minimum == n ? "" : " to " + std::to_string(n)) + " numbers");
    for (size_t i = 0; i < v.items().size(); ++i) {
        if (!v.items()[i].IsNumber()) return ctx.Fail(v.items()[i], "expected a number");
        out[i] = static_cast<float>(v.items()[i].AsNumber());
    }
    return Ok();
}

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

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string TypeName() {
        if constexpr (EnumNames<E>::defined) {
            std::string_view n = EnumNames<E>::typeName;  // may be namespace-qualified
            size_t colon = n.rfind(':');
            return std::string(colon == std::string_view::npos ? n : n.substr(colon + 1));
        } else {
            return "enum";
        }
    }
    static Status Read(E& out, const Value& v, LoadContext& ctx) {
        if (v.IsString()) {
            if constexpr (EnumNames<E>::defined) {
                for (const auto& [name, value] : EnumNames<E>::values)
                    if (v.AsString() == name) {
                        out = static_cast<E>(value);
                        return Ok();
                    }
                std::string known;
                for (const auto& [name, value] : EnumNames<E>::values)
                    known += (known.empty() ? "" : ", ") + std::string(name);
                return ctx.Fail(v, "unknown " + TypeName() + " value '" + v.AsString() + "' (one of " + known + ")");
            }
            return ctx.Fail(v, "expected a whole number");
        }
        int i = 0;
        if (Status s = FieldCodec<int>::Read(i, v, ctx)) return s;
        if constexpr (EnumNames<E>::defined) {
            bool known = false;
            for (const auto& [name, value] : EnumNames<E>::values) known = known || value == i;
            if (!known) return ctx.Fail(v, std::to_string(i) + " is not a value of " + TypeName());
        }
        out = static_cast<E>(i);
        return Ok();
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string TypeName() { return FieldCodec<T>::TypeName() + "[]"; }
    static Status Read(std::vector<T>& out, const Value& v, LoadContext& ctx) {
        if (!v.IsArray()) return ctx.Fail(v, "expected an array");
        out.clear();
        out.reserve(v.items().size());
        for (const Value& item : v.items()) {
            T element{};
            if (Status s = FieldCodec<T>::Read(element, item, ctx)) return s;
            out.push_back(std::move(element));
        }
        return Ok();
    }
};

// A shared record, written as its id; null for none.
template <class R>
struct FieldCodec<const R*, std::enable_if_t<std::is_base_of_v<Record, R>>> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string TypeName() { return R::StaticType().name; }
    static Status Read(const R*& out, const Value& v, LoadContext& ctx) {
        if (v.IsNull()) {
            out = nullptr;
            return Ok();
        }
        if (!v.IsString()) return ctx.Fail(v, "expected the id of a " + TypeName() + " record");
        const Record* r = ctx.FindRecord(v.AsString());
        if (!r) return ctx.Fail(v, "no record '" + v.AsString() + "'");
        out = RecordCast<R>(r);
        if (!out) return ctx.Fail(v, "record '" + v.AsString() + "' is not a " + TypeName());
        return Ok();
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

inline Status ResolveObjectPath(GameObject*& out, const Value& v, LoadContext& ctx) {
    out = nullptr;
    if (v.IsNull()) return Ok();
    if (!v.IsString()) return ctx.Fail(v, "expected an object path");
    out = ctx.FindObject(v.AsString());
    if (!out) return ctx.Fail(v, "no object at path '" + v.AsString() + "'");
    return Ok();
}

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

// A component: the first one of that type on the object at the path.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<!std::is_same_v<C, GameObject>>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static std::string TypeName() { return C::StaticType().name; }
    static Status Read(Ref<C>& out, const Value& v, LoadContext& ctx) {
        GameObject* o = nullptr;
        if (Status s = ResolveObjectPath(o, v, ctx)) return s;
        if (!o) {
            out = nullptr;
            return Ok();
        }
        C* c = ComponentOn<C>(o);
        if (!c) return ctx.Fail(v, "object '" + v.AsString() + "' has no " + TypeName());
        out = Ref<C>(c);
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
        return ApplyFields<S>(out, v, ctx, [](std::string_view key) -> const FieldInfo<S>* {
            for (const auto& f : Table())
                if (f.name == key) return &f;
            return nullptr;
        });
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
