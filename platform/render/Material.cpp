/*
 * Resolves named floats in two levels: a renderer's own values win over the shared material's
 * defaults. Set replaces an existing name in place, which keeps names unique and their order
 * stable, and both loading and merging go through it. A renderer without a material has only its
 * own values.
 */
#include "platform/render/Material.h"

namespace mw {

// The result points into the vector, so adding a name with Set may invalidate it.
const float* FloatProperties::Find(std::string_view name) const {
    for (const auto& [n, v] : values)
        if (n == name) return &v;
    return nullptr;
}

void FloatProperties::Set(std::string_view name, float value) {
    for (auto& [n, v] : values)
        if (n == name) {
            v = value;
            return;
        }
    values.emplace_back(std::string(name), value);
}

Status FieldCodec<FloatProperties>::Read(FloatProperties& out, const Value& v, LoadContext& ctx) {
    if (!v.IsObject()) return ctx.Fail(v, "expected an object of named numbers");
    out.values.clear();
    for (const auto& [name, value] : v.members()) {
        if (name.empty()) return ctx.Fail(value, "a property needs a name");
        if (!value.IsNumber()) return ctx.Fail(value, "expected a number");
        out.Set(name, static_cast<float>(value.AsNumber()));
    }
    return Ok();
}

float MaterialInstance::GetFloat(std::string_view name) const {
    if (const float* v = own_.Find(name)) return *v;
    if (const Material* m = shared())
        if (const float* v = m->floats.Find(name)) return *v;
    return 0;
}

// Tells a stored 0 from an absent name, which GetFloat cannot.
bool MaterialInstance::HasFloat(std::string_view name) const {
    return own_.Find(name) || (shared() && shared()->floats.Find(name));
}

FloatProperties MaterialInstance::Resolved() const {
    FloatProperties out;
    ResolveInto(out);
    return out;
}

// Defaults A=1, B=2 under own values B=5, C=3 give A=1, B=5, C=3.
void MaterialInstance::ResolveInto(FloatProperties& out) const {
    if (shared()) out = shared()->floats;
    else out.values.clear();
    for (const auto& [n, v] : own_.values) out.Set(n, v);
}

MW_DEFINE_RECORD(Material) {
    t.Field("shader", &Material::shader);
    t.Field("floats", &Material::floats);
}

}  // namespace mw
