/*
 * Finds component types by name, and looks up a type's fields, operations and properties, going on
 * to the base type when there is no match. Registered types are pointers in one shared list. The
 * helpers in ops append table entries while a type is being described.
 */
#include "platform/engine/ComponentType.h"

namespace mw {
namespace {
std::vector<const ComponentType*>& Types() {
    // Built on first use, because MW_DEFINE_COMPONENT registers from static initializers, whose
    // order across source files is not fixed.
    static std::vector<const ComponentType*> types;
    return types;
}
}  // namespace

const FieldInfo<Component>* ComponentType::FindField(std::string_view field) const {
    // The nearest type wins: a derived field hides a base field of the same name.
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OpInfo* ComponentType::FindOp(std::string_view op) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& o : t->ops)
            if (o.name == op) return &o;
    return nullptr;
}

const PropertyInfo* ComponentType::FindProperty(std::string_view property) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& p : t->properties)
            if (p.name == property) return &p;
    return nullptr;
}

bool ComponentType::Register(const ComponentType* type) {
    // Only the pointer is kept, so the type must outlive its use here. If a name repeats, Find
    // returns the first one registered.
    Types().push_back(type);
    return true;
}

const ComponentType* ComponentType::Find(std::string_view name) {
    for (const ComponentType* t : Types())
        if (name == t->name) return t;
    return nullptr;
}

const std::vector<const ComponentType*>& ComponentType::All() { return Types(); }

}  // namespace mw

namespace mw::ops {

void Add(std::vector<OpInfo>& to, const char* name, const OpInfo::Target& target, const Caller& caller) {
    OpInfo& op = to.emplace_back();
    op.name = name;
    op.param = caller.param;
    op.paramType = caller.paramType();
    op.target = target;
    op.invoke = caller.invoke;
}

void AddProperty(std::vector<PropertyInfo>& to, const char* name, float (*get)(const Component&),
                 void (*set)(Component&, float)) {
    PropertyInfo& p = to.emplace_back();
    p.name = name;
    p.get = get;
    p.set = set;
}

}  // namespace mw::ops
