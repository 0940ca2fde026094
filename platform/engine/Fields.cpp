/*
 * Holds the parts of reading content into fields that do not depend on the field's type.
 * ApplySlots finds a slot for each key, and the slot passes the member's address to its reader; a
 * nested struct's reader comes back to ApplySlots. The other readers work on ints, floats or base
 * pointers and take callbacks for what differs by type. The first error ends the read, and members
 * set before it keep their new values.
 */
#include "platform/engine/Fields.h"

#include <string>

namespace mw {

Status FieldSlot::Set(void* erased, const Value& v, LoadContext& ctx) const {
    // The offset counts from the class that declares the field, which may not start at the erased
    // base's address, so self converts first.
    char* object = static_cast<char*>(self(erased));
    if (notePath >= 0) {
        // Keeps the path up to the last slash: "/records/3/name" is noted as "/records/3". This
        // happens before the read, so it stays even if the read fails.
        const std::string& p = v.path();
        *reinterpret_cast<std::string*>(object + notePath) = p.substr(0, p.rfind('/'));
    }
    return read(object + offset, v, ctx);
}

Status ApplySlots(void* object, const Value& v, LoadContext& ctx,
                  const FieldSlot* (*find)(const void* finder, std::string_view key), const void* finder,
                  std::initializer_list<std::string_view> skip) {
    if (!v.IsObject()) return ctx.Fail(v, "expected an object");
    for (const auto& [key, value] : v.members()) {
        bool skipped = false;
        for (auto s : skip) skipped = skipped || s == key;
        if (skipped) continue;
        const FieldSlot* f = find(finder, key);
        if (!f) return ctx.Fail(value, "unknown field '" + key + "'");
        // A Status that tests true holds an error.
        if (Status s = f->Set(object, value, ctx)) return s;
    }
    return Ok();
}

Status ReadFloats(float* out, size_t n, size_t minimum, const Value& v, LoadContext& ctx) {
    // Color passes n = 4 and minimum = 3, so five numbers fail with "3 to 4 numbers"; Vec2 passes
    // 2 and 2 and the message names just 2.
    if (!v.IsArray() || v.items().size() < minimum || v.items().size() > n)
        return ctx.Fail(v, "expected an array of " + std::to_string(minimum == n ? n : minimum) +
                               (minimum == n ? "" : " to " + std::to_string(n)) + " numbers");
    for (size_t i = 0; i < v.items().size(); ++i) {
        if (!v.items()[i].IsNumber()) return ctx.Fail(v.items()[i], "expected a number");
        // Entries beyond the array's length keep the caller's defaults, such as Color's alpha of
        // 1.
        out[i] = static_cast<float>(v.items()[i].AsNumber());
    }
    return Ok();
}

std::string EnumTypeName(std::string_view qualified) {
    // "mw::Factions" becomes "Factions"; a name without a colon is returned whole.
    size_t colon = qualified.rfind(':');
    return std::string(colon == std::string_view::npos ? qualified : qualified.substr(colon + 1));
}

Status ReadEnum(int& out, const Value& v, LoadContext& ctx, const EnumValue* values, size_t count,
                std::string (*typeName)()) {
    if (v.IsString()) {
        if (!values) return ctx.Fail(v, "expected a whole number");
        for (size_t k = 0; k < count; ++k)
            if (v.AsString() == values[k].first) {
                out = values[k].second;
                return Ok();
            }
        std::string known;
        for (size_t k = 0; k < count; ++k) known += (known.empty() ? "" : ", ") + std::string(values[k].first);
        return ctx.Fail(v, "unknown " + typeName() + " value '" + v.AsString() + "' (one of " + known + ")");
    }
    // Read into a local so that out stays unchanged when the number is not among the named values.
    int i = 0;
    if (Status s = FieldCodec<int>::Read(i, v, ctx)) return s;
    if (values) {
        bool known = false;
        for (size_t k = 0; k < count; ++k) known = known || values[k].second == i;
        if (!known) return ctx.Fail(v, std::to_string(i) + " is not a value of " + typeName());
    }
    out = i;
    return Ok();
}

Status ReadArray(void* out, const Value& v, LoadContext& ctx, void (*reset)(void* out, size_t n),
                 Status (*append)(void* out, const Value& item, LoadContext& ctx)) {
    if (!v.IsArray()) return ctx.Fail(v, "expected an array");
    // The old contents go before any element is read, so a failure at the third item leaves the
    // first two in the vector.
    reset(out, v.items().size());
    for (const Value& item : v.items())
        if (Status s = append(out, item, ctx)) return s;
    return Ok();
}

Status ReadRecord(const Record*& out, const Value& v, LoadContext& ctx, const Record* (*cast)(const Record*),
                  std::string (*typeName)()) {
    if (v.IsNull()) {
        out = nullptr;
        return Ok();
    }
    if (!v.IsString()) return ctx.Fail(v, "expected the id of a " + typeName() + " record");
    const Record* r = ctx.FindRecord(v.AsString());
    if (!r) return ctx.Fail(v, "no record '" + v.AsString() + "'");
    // A record of another type sets out to null as well as failing, whereas an unknown id leaves
    // out as it was.
    out = cast(r);
    if (!out) return ctx.Fail(v, "record '" + v.AsString() + "' is not a " + typeName());
    return Ok();
}

Status ResolveObjectPath(GameObject*& out, const Value& v, LoadContext& ctx) {
    // Cleared first, so every failure leaves null. Only a null value means no object; an empty
    // string is looked up as a path.
    out = nullptr;
    if (v.IsNull()) return Ok();
    if (!v.IsString()) return ctx.Fail(v, "expected an object path");
    out = ctx.FindObject(v.AsString());
    if (!out) return ctx.Fail(v, "no object at path '" + v.AsString() + "'");
    return Ok();
}

Status ReadComponent(Component*& out, const Value& v, LoadContext& ctx, Component* (*on)(GameObject*),
                     std::string (*typeName)()) {
    GameObject* o = nullptr;
    if (Status s = ResolveObjectPath(o, v, ctx)) return s;
    if (!o) {
        out = nullptr;
        return Ok();
    }
    // The callback returns a component of the field's own type as a base pointer, which is what
    // lets FieldCodec cast it back to that type.
    out = on(o);
    if (!out) return ctx.Fail(v, "object '" + v.AsString() + "' has no " + typeName());
    return Ok();
}

}  // namespace mw
