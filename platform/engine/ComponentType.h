#pragma once
// The registry of component types: each type names its base, how to create
// it, the fields content may set and the operations animation events may call.
// Type tests walk this table instead of relying on RTTI.
#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/AnimationEvent.h"
#include "platform/engine/Fields.h"

namespace mw {

class Component;

// What an operation called by an animation event takes from the event.
enum class OpParam { None, Int, Float, String, Record, Event };

// An operation is data: the member function, converted to one of Component,
// and a caller per parameter type that passes it the event's parameter.
struct OpInfo {
    using Target = void (Component::*)();

    std::string name;
    OpParam param = OpParam::None;
    std::string paramType;  // enum or record type name, for tools
    Target target = nullptr;  // of the real signature, cast back by `invoke`
    void (*invoke)(Target, Component&, const AnimationEvent&) = nullptr;

    void call(Component& c, const AnimationEvent& e) const { invoke(target, c, e); }
};

// A float channel that animation clips may drive ("color.a", "value", ...).
struct PropertyInfo {
    std::string name;
    float (*get)(const Component&) = nullptr;
    void (*set)(Component&, float) = nullptr;
};

class ComponentType {
public:
    const char* name = "";
    const ComponentType* base = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract types
    FieldTable<Component> fields;
    std::vector<OpInfo> ops;
    std::vector<PropertyInfo> properties;

    // Inline: the engine asks it for every component it walks.
    bool IsA(const ComponentType& other) const {
        for (const ComponentType* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldInfo<Component>* FindField(std::string_view field) const;  // own or inherited
    const OpInfo* FindOp(std::string_view op) const;                      // own or inherited
    const PropertyInfo* FindProperty(std::string_view property) const;    // own or inherited

    static bool Register(const ComponentType* type);
    static const ComponentType* Find(std::string_view name);
    static const std::vector<const ComponentType*>& All();
};

template <class R>
const R* RecordCast(const Record* r);

namespace ops {
// One caller per parameter type, shared by every operation taking it.
template <class Arg>
Arg From(const AnimationEvent& e) {
    if constexpr (std::is_same_v<Arg, const AnimationEvent&>) return e;
    else if constexpr (std::is_same_v<Arg, int>) return e.intParameter;
    else if constexpr (std::is_enum_v<Arg>) return static_cast<Arg>(e.intParameter);
    else if constexpr (std::is_same_v<Arg, float>) return e.floatParameter;
    else if constexpr (std::is_pointer_v<Arg>)  // a record of the wrong type arrives as none
        return RecordCast<std::remove_cvref_t<std::remove_pointer_t<Arg>>>(e.objectReferenceParameter);
    else return e.stringParameter;  // std::string or const std::string&
}

template <class Arg>
void Call(OpInfo::Target f, Component& c, const AnimationEvent& e) {
    if constexpr (std::is_void_v<Arg>) (c.*f)();
    else (c.*std::bit_cast<void (Component::*)(Arg)>(f))(From<Arg>(e));
}

template <class Arg>
std::string ParamType() {
    if constexpr (std::is_void_v<Arg>) return "";
    else if constexpr (std::is_same_v<Arg, const AnimationEvent&>) return "event";
    else if constexpr (std::is_same_v<Arg, int>) return "int";
    else if constexpr (std::is_enum_v<Arg>) return FieldCodec<Arg>::TypeName();
    else if constexpr (std::is_same_v<Arg, float>) return "float";
    else if constexpr (std::is_pointer_v<Arg>) return std::remove_cvref_t<std::remove_pointer_t<Arg>>::StaticType().name;
    else return "string";
}

template <class Arg>
constexpr OpParam ParamOf() {
    if constexpr (std::is_void_v<Arg>) return OpParam::None;
    else if constexpr (std::is_same_v<Arg, const AnimationEvent&>) return OpParam::Event;
    else if constexpr (std::is_same_v<Arg, int> || std::is_enum_v<Arg>) return OpParam::Int;
    else if constexpr (std::is_same_v<Arg, float>) return OpParam::Float;
    else if constexpr (std::is_pointer_v<Arg>) return OpParam::Record;
    else return OpParam::String;
}

// What an operation taking Arg needs besides its name and member function.
struct Caller {
    OpParam param;
    std::string (*paramType)();
    void (*invoke)(OpInfo::Target, Component&, const AnimationEvent&);
};
template <class Arg>
inline constexpr Caller kCaller{ParamOf<Arg>(), &ParamType<Arg>, &Call<Arg>};

// Out of line so that each registration is a call with constants.
[[gnu::noinline]] void Add(std::vector<OpInfo>& to, const char* name, const OpInfo::Target& target, const Caller& caller);
[[gnu::noinline]] void AddProperty(std::vector<PropertyInfo>& to, const char* name, float (*get)(const Component&),
                                   void (*set)(Component&, float));
}  // namespace ops

template <class Class>
class TypeBuilder : public FieldBuilder<Class, Component> {
public:
    explicit TypeBuilder(ComponentType& type) : FieldBuilder<Class, Component>(type.fields), type_(type) {}

    TypeBuilder& Op(const char* name, void (Class::*f)()) {
        ops::Add(type_.ops, name, static_cast<OpInfo::Target>(f), ops::kCaller<void>);
        return *this;
    }
    TypeBuilder& Op(const char* name, void (Class::*f)(int)) { return Add(name, f); }
    template <class E>
        requires std::is_enum_v<E>
    TypeBuilder& Op(const char* name, void (Class::*f)(E)) {
        return Add(name, f);
    }
    TypeBuilder& Op(const char* name, void (Class::*f)(float)) { return Add(name, f); }
    TypeBuilder& Op(const char* name, void (Class::*f)(std::string)) { return Add(name, f); }
    TypeBuilder& Op(const char* name, void (Class::*f)(const std::string&)) { return Add(name, f); }
    // A record of the wrong type arrives as none, as an engine would pass it.
    template <class R>
    TypeBuilder& Op(const char* name, void (Class::*f)(const R*)) {
        return Add(name, f);
    }
    TypeBuilder& Op(const char* name, void (Class::*f)(const AnimationEvent&)) { return Add(name, f); }

    // An animatable float channel, read and written through two captureless
    // callables taking the component:
    //   `t.Property("color.a", [](const Image& i) { return i.color.a; },
    //                          [](Image& i, float v) { i.color.a = v; });`
    template <class Get, class Set>
    TypeBuilder& Property(const char* name, Get, Set) {
        static_assert(std::is_empty_v<Get> && std::is_empty_v<Set>, "a property's callables capture nothing");
        ops::AddProperty(
            type_.properties, name, [](const Component& c) -> float { return Get{}(static_cast<const Class&>(c)); },
            [](Component& c, float v) { Set{}(static_cast<Class&>(c), v); });
        return *this;
    }

private:
    // The member function as one of Component (the component is a Class when
    // called), kept as Target and turned back into this signature by the
    // caller; member function pointers share one layout whatever the signature.
    template <class Arg>
    TypeBuilder& Add(const char* name, void (Class::*f)(Arg)) {
        auto onComponent = static_cast<void (Component::*)(Arg)>(f);
        static_assert(sizeof(onComponent) == sizeof(OpInfo::Target));
        ops::Add(type_.ops, name, std::bit_cast<OpInfo::Target>(onComponent), ops::kCaller<Arg>);
        return *this;
    }

    ComponentType& type_;
};

template <class Class>
ComponentType MakeComponentType(const char* name, void (*describe)(TypeBuilder<Class>&)) {
    ComponentType t;
    t.name = name;
    t.base = &Class::Base::StaticType();
    if constexpr (!std::is_abstract_v<Class> && std::is_default_constructible_v<Class>)
        t.create = []() -> std::unique_ptr<Component> { return std::make_unique<Class>(); };
    TypeBuilder<Class> b(t);
    describe(b);
    return t;
}

}  // namespace mw

// In a component's class body (then write your own access specifier):
//   class Mover : public Component { MW_COMPONENT(Mover, Component) public: ... };
#define MW_COMPONENT(Class, BaseClass)                                                  \
public:                                                                                 \
    using Base = BaseClass;                                                             \
    static const ::mw::ComponentType& StaticType();                                     \
    const ::mw::ComponentType& GetType() const override { return StaticType(); }

// In the component's source, inside its namespace, followed by the body that
// lists fields and operations through `t`:
//   MW_DEFINE_COMPONENT(Mover) { t.Field("speed", &Mover::speed); t.Op("Go", &Mover::Go); }
#define MW_DEFINE_COMPONENT(Class)                                                      \
    static void Class##_Describe(::mw::TypeBuilder<Class>& t);                          \
    const ::mw::ComponentType& Class::StaticType() {                                    \
        static const ::mw::ComponentType type =                                         \
            ::mw::MakeComponentType<Class>(#Class, &Class##_Describe);                  \
        return type;                                                                    \
    }                                                                                   \
    [[maybe_unused]] static const bool Class##_registered =                             \
        ::mw::ComponentType::Register(&Class::StaticType());                            \
    static void Class##_Describe([[maybe_unused]] ::mw::TypeBuilder<Class>& t)
