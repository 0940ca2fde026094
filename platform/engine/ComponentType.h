#pragma once
// The registry of component types: each type names its base, how to create
// it, the fields content may set and the operations animation events may call.
// Type tests walk this table instead of relying on RTTI.
#include <functional>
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

struct OpInfo {
    std::string name;
    OpParam param = OpParam::None;
    std::string paramType;  // enum or record type name, for tools
    std::function<void(Component&, const AnimationEvent&)> call;
};

// A float channel that animation clips may drive ("color.a", "value", ...).
struct PropertyInfo {
    std::string name;
    std::function<float(const Component&)> get;
    std::function<void(Component&, float)> set;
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

template <class Class>
class TypeBuilder : public FieldBuilder<Class, Component> {
public:
    explicit TypeBuilder(ComponentType& type) : FieldBuilder<Class, Component>(type.fields), type_(type) {}

    TypeBuilder& Op(const char* name, void (Class::*f)()) {
        return Add(name, OpParam::None, "", [f](Class& c, const AnimationEvent&) { (c.*f)(); });
    }
    TypeBuilder& Op(const char* name, void (Class::*f)(int)) {
        return Add(name, OpParam::Int, "int", [f](Class& c, const AnimationEvent& e) { (c.*f)(e.intParameter); });
    }
    template <class E>
        requires std::is_enum_v<E>
    TypeBuilder& Op(const char* name, void (Class::*f)(E)) {
        return Add(name, OpParam::Int, FieldCodec<E>::TypeName(),
                   [f](Class& c, const AnimationEvent& e) { (c.*f)(static_cast<E>(e.intParameter)); });
    }
    TypeBuilder& Op(const char* name, void (Class::*f)(float)) {
        return Add(name, OpParam::Float, "float",
                   [f](Class& c, const AnimationEvent& e) { (c.*f)(e.floatParameter); });
    }
    TypeBuilder& Op(const char* name, void (Class::*f)(std::string)) {
        return Add(name, OpParam::String, "string",
                   [f](Class& c, const AnimationEvent& e) { (c.*f)(e.stringParameter); });
    }
    TypeBuilder& Op(const char* name, void (Class::*f)(const std::string&)) {
        return Add(name, OpParam::String, "string",
                   [f](Class& c, const AnimationEvent& e) { (c.*f)(e.stringParameter); });
    }
    // A record of the wrong type arrives as none, as an engine would pass it.
    template <class R>
    TypeBuilder& Op(const char* name, void (Class::*f)(const R*)) {
        return Add(name, OpParam::Record, R::StaticType().name, [f](Class& c, const AnimationEvent& e) {
            (c.*f)(RecordCast<R>(e.objectReferenceParameter));
        });
    }
    TypeBuilder& Op(const char* name, void (Class::*f)(const AnimationEvent&)) {
        return Add(name, OpParam::Event, "event", [f](Class& c, const AnimationEvent& e) { (c.*f)(e); });
    }

    // An animatable float channel, read and written through two callables
    // taking the component: `t.Property("color.a", [](const Image& i) { return i.color.a; },
    //                                               [](Image& i, float v) { i.color.a = v; });`
    template <class Get, class Set>
    TypeBuilder& Property(const char* name, Get get, Set set) {
        PropertyInfo info;
        info.name = name;
        info.get = [get](const Component& c) { return get(static_cast<const Class&>(c)); };
        info.set = [set](Component& c, float v) { set(static_cast<Class&>(c), v); };
        type_.properties.push_back(std::move(info));
        return *this;
    }

private:
    template <class Fn>
    TypeBuilder& Add(const char* name, OpParam p, std::string type, Fn fn) {
        OpInfo info;
        info.name = name;
        info.param = p;
        info.paramType = std::move(type);
        info.call = [fn](Component& c, const AnimationEvent& e) { fn(static_cast<Class&>(c), e); };
        type_.ops.push_back(std::move(info));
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
