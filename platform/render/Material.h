#pragma once
// Named numbers that a renderer hands to its shader ("_Greyscale" = how grey a
// picture is). The game reads and writes them; a front end may use some and
// ignore the rest.
//
//   {"type": "Material", "id": "mat/picture", "shader": "greyscale", "floats": {"_Greyscale": 0}}
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Record.h"

namespace mw {

// Name → value, in the order first written.
struct FloatProperties {
    std::vector<std::pair<std::string, float>> values;

    const float* Find(std::string_view name) const;
    void Set(std::string_view name, float value);
};

template <>
struct FieldCodec<FloatProperties> {
    static constexpr FieldKind kind = FieldKind::Struct;
    static std::string TypeName() { return "float properties"; }
    // An object of numbers: {"_Greyscale": 0, "_Amount": 1}.
    static Status Read(FloatProperties& out, const Value& v, LoadContext& ctx);
};

class Material : public Record {
    MW_RECORD(Material, Record)
public:
    std::string shader;      // what the front end draws with; "" = plain colour and texture
    FloatProperties floats;  // defaults of every renderer that uses the material
};

// One renderer's values over its material's defaults: a write stays on that
// renderer, as each picture keeps its own greyness.
class MaterialInstance {
public:
    // `source` is the owner's material field, read at each call so that a
    // change of material keeps the values written here.
    explicit MaterialInstance(const Material* const* source) : source_(source) {}

    const Material* shared() const { return *source_; }
    // The renderer's own value, else the material's default, else 0.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { own_.Set(name, value); }
    bool HasFloat(std::string_view name) const;
    // Every value in effect: the material's names first, then names only this renderer set.
    FloatProperties Resolved() const;
    // The same into `out`, reusing its storage (the draw list does it every frame).
    void ResolveInto(FloatProperties& out) const;

private:
    const Material* const* source_;
    FloatProperties own_;
};

}  // namespace mw
