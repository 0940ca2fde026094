#include "frontends/tools/schema/Schema.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "frontends/tools/schema/SchemaTypes.h"
#include "platform/content/Content.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Record.h"

namespace mw::tools {
namespace {

using json = nlohmann::ordered_json;

json Ref(const std::string& def) { return json{{"$ref", "#/definitions/" + def}}; }

json NullableString(const std::string& description) {
    return json{{"type", json::array({"string", "null"})}, {"description", description}};
}

json Numbers(int minimum, int maximum, const std::string& description) {
    return json{{"type", "array"},
                {"items", {{"type", "number"}}},
                {"minItems", minimum},
                {"maxItems", maximum},
                {"description", description}};
}

std::string OpSignature(const OpInfo& op) {
    switch (op.param) {
        case OpParam::None: return op.name + "()";
        case OpParam::Event: return op.name + "(event)";
        default: return op.name + "(" + op.paramType + ")";
    }
}

class Generator {
public:
    explicit Generator(const ContentNames* names) : names_(names) {}
    json Build();
    std::vector<std::string> gaps;

private:
    std::optional<json> ForType(const std::string& typeName);
    json ForField(const std::string& owner, const std::string& field, const std::string& typeName);
    template <class Type>
    json Properties(const Type& type, const std::string& owner);
    json Definitions();
    json WithNames(json field, const std::vector<std::string>* names) const;
    const std::vector<std::string>* RecordsOf(const std::string& type) const;

    const ContentNames* names_;
    std::set<std::string> usedEnums_, usedStructs_;
};

json Generator::WithNames(json field, const std::vector<std::string>* names) const {
    if (names && !names->empty()) field["examples"] = *names;
    return field;
}

const std::vector<std::string>* Generator::RecordsOf(const std::string& type) const {
    if (!names_) return nullptr;
    auto it = names_->records.find(type);
    return it == names_->records.end() ? nullptr : &it->second;
}

std::optional<json> Generator::ForType(const std::string& t) {
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "[]") == 0) {
        auto item = ForType(t.substr(0, t.size() - 2));
        if (!item) return std::nullopt;
        return json{{"type", "array"}, {"items", *item}};
    }
    if (t == "int" || t == "enum") return json{{"type", "integer"}};
    if (t == "float") return json{{"type", "number"}};
    if (t == "bool") return json{{"type", "boolean"}};
    if (t == "string") return json{{"type", "string"}};
    if (t == "vec2" || t == "vec3" || t == "color" || t == "rotation" || t == "keyframe") return Ref(t);
    if (t == "bool or number") return json{{"type", json::array({"boolean", "number"})}};
    if (t == "content path") return Ref("contentPath");
    if (t == "Shape") return Ref("shape");
    if (t == "call") return Ref("call");
    if (t == "call[]") return json{{"type", "array"}, {"items", Ref("call")}};
    if (t == "float properties")
        return json{{"type", "object"}, {"additionalProperties", {{"type", "number"}}}};
    if (t == "ColorGradient") return json{{"type", "array"}, {"items", Ref("struct.GradientKey")}};
    if (t == "FloatCurve") return json{{"type", "array"}, {"items", Ref("keyframe")}};
    if (t == "GameObject") return Ref("objectPath");
    if (t == "template") return WithNames(NullableString("id of a template"), names_ ? &names_->templates : nullptr);
    if (t == "Record") {
        json j = NullableString("id of a record");
        j["x-record"] = "Record";
        return WithNames(std::move(j), RecordsOf("Record"));
    }
    if (const EnumInfo* e = FindEnum(t)) {
        usedEnums_.insert(e->name);
        return Ref("enum." + e->name);
    }
    if (const StructInfo* s = FindStruct(t)) {
        if (usedStructs_.insert(s->name).second)
            for (const StructField& f : s->fields) (void)ForField(s->name, f.name, f.typeName);
        return Ref("struct." + s->name);
    }
    if (RecordType::Find(t)) {
        json j = NullableString("id of a " + t + " record");
        j["x-record"] = t;
        return WithNames(std::move(j), RecordsOf(t));
    }
    if (ComponentType::Find(t)) return NullableString("path of an object with the component " + t);
    return std::nullopt;
}

json Generator::ForField(const std::string& owner, const std::string& field, const std::string& typeName) {
    if (auto s = ForType(typeName)) return *s;
    gaps.push_back(owner + "." + field + ": " + typeName);
    return json{{"description", typeName}};
}

// Own and inherited fields, base first, each as its type looks it up.
template <class Type>
json Generator::Properties(const Type& type, const std::string& owner) {
    std::vector<const Type*> chain;
    for (const Type* t = &type; t; t = t->base) chain.insert(chain.begin(), t);
    json props = json::object();
    for (const Type* t : chain)
        for (const auto& f : t->fields)
            if (!props.contains(f.name)) props[f.name] = ForField(owner, f.name, type.FindField(f.name)->typeName());
    return props;
}

template <class Type>
std::vector<const Type*> Concrete(const std::vector<const Type*>& all) {
    std::vector<const Type*> out;
    for (const Type* t : all)
        if (t->create) out.push_back(t);
    std::sort(out.begin(), out.end(), [](const Type* a, const Type* b) { return std::string(a->name) < b->name; });
    return out;
}

json Generator::Build() {
    json defs = json::object();
    usedEnums_.insert("ShapeKind");  // the hand-written shape below uses it

    json records = json::array();
    for (const RecordType* rt : Concrete(RecordType::All())) {
        json props = json{{"type", {{"const", rt->name}}}, {"id", {{"type", "string"}, {"minLength", 1}}}};
        props.update(Properties(*rt, rt->name));
        std::string description = std::string(rt->name) + " record";
        if (rt->base && std::string(rt->base->name) != "Record") description += " (a " + std::string(rt->base->name) + ")";
        defs[std::string("record.") + rt->name] = json{{"title", rt->name},
                                                       {"description", description},
                                                       {"type", "object"},
                                                       {"properties", props},
                                                       {"required", {"type", "id"}},
                                                       {"additionalProperties", false}};
        records.push_back(Ref(std::string("record.") + rt->name));
    }

    json components = json::array();
    std::vector<std::string> componentNames;
    for (const ComponentType* ct : Concrete(ComponentType::All())) {
        json props = json{{"type", {{"const", ct->name}}}, {"enabled", {{"type", "boolean"}}}};
        props.update(Properties(*ct, ct->name));
        std::string ops;
        for (const ComponentType* t = ct; t; t = t->base)
            for (const OpInfo& op : t->ops) ops += (ops.empty() ? "" : ", ") + OpSignature(op);
        std::string description = std::string(ct->name) + " component";
        if (ct->base && std::string(ct->base->name) != "Component") description += " (a " + std::string(ct->base->name) + ")";
        if (!ops.empty()) description += "; operations for animation events: " + ops;
        defs[std::string("component.") + ct->name] = json{{"title", ct->name},
                                                          {"description", description},
                                                          {"type", "object"},
                                                          {"properties", props},
                                                          {"required", {"type"}},
                                                          {"additionalProperties", false}};
        components.push_back(Ref(std::string("component.") + ct->name));
        componentNames.push_back(ct->name);
    }

    for (const std::string& name : usedStructs_) {
        const StructInfo* s = FindStruct(name);
        json props = json::object();
        for (const StructField& f : s->fields) props[f.name] = ForField(s->name, f.name, f.typeName);
        defs["struct." + name] = json{{"title", name}, {"type", "object"}, {"properties", props},
                                      {"additionalProperties", false}};
    }
    for (const std::string& name : usedEnums_) {
        const EnumInfo* e = FindEnum(name);
        json values = json::array();
        std::string description = name + ":";
        for (const auto& [n, v] : e->values) {
            values.push_back(n);
            description += " " + n + " = " + std::to_string(v) + ",";
        }
        description.back() = ' ';
        description += "(by name or number)";
        for (const auto& [n, v] : e->values) values.push_back(v);
        defs["enum." + name] = json{{"title", name},
                                    {"description", description},
                                    {"type", json::array({"string", "integer"})},
                                    {"enum", values}};
    }
    defs["record"] = json{{"description", "a record: \"type\" names its kind, \"id\" is unique over all content"},
                          {"type", "object"},
                          {"x-discriminator", "type"},
                          {"x-kind", "record"},
                          {"oneOf", records}};
    defs["component"] = json{{"description", "a component: \"type\" names its kind"},
                             {"type", "object"},
                             {"x-discriminator", "type"},
                             {"x-kind", "component"},
                             {"oneOf", components}};
    defs["object"] = json{
        {"description", "a scene object"},
        {"type", "object"},
        {"properties",
         {{"name", {{"type", "string"}}},
          {"tag", {{"type", "string"}}},
          {"active", {{"type", "boolean"}}},
          {"position", Ref("vec3")},
          {"rotation", Ref("rotation")},
          {"scale", Ref("vec3")},
          {"components", {{"type", "array"}, {"items", Ref("component")}}},
          {"children", {{"type", "array"}, {"items", Ref("object")}}},
          {"place", WithNames({{"type", "string"}, {"description", "a template id: its root is built here, with this node's overrides"}},
                              names_ ? &names_->templates : nullptr)},
          {"sortingBase", {{"type", "integer"}, {"description", "added to every sortingOrder the placed template writes"}}},
          {"set",
           {{"type", "object"},
            {"description", "object path inside the placed template -> component type -> fields (or object keys)"},
            {"additionalProperties", {{"type", "object"}}}}}}},
        {"additionalProperties", false}};
    defs["objectPath"] = NullableString(
        "path of an object: \"./A/B\" (or \".\") from the object carrying the component, otherwise from the "
        "template's root (\"\" the root); in the scene the first name picks a top-level object");
    defs["vec2"] = Numbers(2, 2, "[x, y]");
    defs["vec3"] = Numbers(2, 3, "[x, y, z]; z may be left out");
    defs["color"] = Numbers(3, 4, "[r, g, b, a] from 0 to 1; alpha may be left out");
    defs["rotation"] = json{{"description", "degrees about z, or a quaternion [x, y, z, w]"},
                            {"type", json::array({"number", "array"})},
                            {"items", {{"type", "number"}}},
                            {"minItems", 4},
                            {"maxItems", 4}};
    defs["keyframe"] = Numbers(2, 2, "[time, value]");
    defs["contentPath"] = json{{"description", "a file inside the content folder: relative, folders separated by '/', no '..'"},
                               {"type", json::array({"string", "null"})},
                               {"x-content-path", true}};
    defs["shape"] = json{{"description", "a vector shape, in the sprite's units about the centre of its box"},
                         {"type", "object"},
                         {"properties",
                          {{"kind", Ref("enum.ShapeKind")},
                           {"center", Ref("vec2")},
                           {"size", Ref("vec2")},
                           {"radius", {{"type", "number"}}},
                           {"rotation", {{"type", "number"}}},
                           {"points", {{"type", "array"}, {"items", Ref("vec2")}}},
                           {"fill", Ref("color")},
                           {"outline", Ref("color")},
                           {"outlineWidth", {{"type", "number"}}}}},
                         {"required", {"kind"}},
                         {"additionalProperties", false}};
    defs["call"] = json{
        {"description", "an operation called on a press: an object path, a component type on it, one of its operations"},
        {"type", "object"},
        {"properties",
         {{"target", {{"type", "string"}, {"description", "object path; \"\" for the template's root"}}},
          {"component", {{"title", "component type"}, {"type", "string"}, {"enum", componentNames}}},
          {"op", {{"type", "string"}, {"minLength", 1}}},
          {"argument", {{"type", json::array({"number", "string", "null"})}, {"x-record", ""}}}}},
        {"required", {"target", "component", "op"}},
        {"additionalProperties", false}};
    defs["recordsFile"] = json{{"description", "a file of records"},
                               {"type", "object"},
                               {"properties", {{"records", {{"type", "array"}, {"items", Ref("record")}}}}},
                               {"required", {"records"}},
                               {"additionalProperties", false}};
    defs["templateFile"] = json{{"description", "an object template: its id and its root object"},
                                {"type", "object"},
                                {"properties", {{"template", {{"type", "string"}, {"minLength", 1}}}, {"root", Ref("object")}}},
                                {"required", {"template", "root"}},
                                {"additionalProperties", false}};
    defs["sceneFile"] = json{{"description", "the scene: its id and its top-level objects"},
                             {"type", "object"},
                             {"properties",
                              {{"scene", {{"type", "string"}, {"minLength", 1}}},
                               {"objects", {{"type", "array"}, {"items", Ref("object")}}}}},
                             {"required", {"scene", "objects"}},
                             {"additionalProperties", false}};

    // Operation names as suggestions; an unknown one is the lint's to explain.
    std::set<std::string> opNames;
    for (const ComponentType* ct : ComponentType::All())
        for (const OpInfo& op : ct->ops) opNames.insert(op.name);
    json suggestions(opNames);
    if (defs.contains("struct.AnimationEvent") && defs["struct.AnimationEvent"]["properties"].contains("function"))
        defs["struct.AnimationEvent"]["properties"]["function"]["examples"] = suggestions;
    defs["call"]["properties"]["op"]["examples"] = suggestions;

    json sorted = json::object();
    std::vector<std::string> keys;
    for (auto it = defs.begin(); it != defs.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    for (const std::string& k : keys) sorted[k] = defs[k];

    return json{{"$schema", "http://json-schema.org/draft-07/schema#"},
                {"title", "meanwhile content file"},
                {"description", "Generated by `meanwhile schema` from the game's type registries; do not edit by hand."},
                {"type", "object"},
                {"if", {{"required", {"records"}}}},
                {"then", Ref("recordsFile")},
                {"else", {{"if", {{"required", {"scene"}}}}, {"then", Ref("sceneFile")}, {"else", Ref("templateFile")}}},
                {"definitions", sorted}};
}

}  // namespace

ContentNames NamesOf(const Content& content) {
    ContentNames names;
    for (const auto& [id, record] : content.records())
        for (const RecordType* t = &record->GetType(); t; t = t->base) names.records[t->name].push_back(id);
    for (const auto& [id, tpl] : content.templates()) names.templates.push_back(id);
    return names;
}

GeneratedSchema GenerateContentSchema(const ContentNames* names) {
    Generator g(names);
    json schema = g.Build();
    GeneratedSchema out;
    out.text = schema.dump(2) + "\n";
    std::sort(g.gaps.begin(), g.gaps.end());
    g.gaps.erase(std::unique(g.gaps.begin(), g.gaps.end()), g.gaps.end());
    out.gaps = std::move(g.gaps);
    return out;
}

const Value& ContentSchema() {
    static const Value schema = [] {
        auto parsed = ParseJson(GenerateContentSchema().text, kSchemaFileName);
        return parsed ? std::move(*parsed) : Value::Object("");
    }();
    return schema;
}

}  // namespace mw::tools
