/*
 * Walks a document and a JSON Schema side by side and collects located problems, along with the
 * strings the schema marks as record ids or content paths. Check is the centre: it resolves
 * references, tests the value itself, then hands arrays, objects and alternatives to helpers that
 * call Check again on the parts. They all share one output and a quiet counter, which lets a
 * schema be tried without leaving a trace in the output. Schema keywords that are not read here
 * have no effect.
 */
#include "frontends/tools/schema/SchemaValidator.h"

#include <cmath>

namespace mw::tools {
namespace {

std::string Describe(const Value& v) {
    if (v.IsString()) return v.AsString();
    if (v.IsNumber()) {
        double d = v.AsNumber();
        // Numbers are held as doubles, so whole ones are printed without decimals: 3 gives "3",
        // while 2.5 gives "2.500000". The bound keeps the cast well inside the range of long long.
        if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        return std::to_string(d);
    }
    if (v.IsBool()) return v.AsBool() ? "true" : "false";
    return "null";
}

const char* KindPhrase(const std::string& type) {
    if (type == "integer") return "a whole number";
    if (type == "number") return "a number";
    if (type == "boolean") return "true or false";
    if (type == "string") return "a string";
    if (type == "array") return "an array";
    if (type == "object") return "an object";
    return "null";
}

bool HasType(const Value& v, const std::string& type) {
    // A number counts as whole by its value, not its spelling: 2.0 passes and 2.5 does not.
    if (type == "integer") return v.IsNumber() && v.AsNumber() == std::floor(v.AsNumber());
    if (type == "number") return v.IsNumber();
    if (type == "boolean") return v.IsBool();
    if (type == "string") return v.IsString();
    if (type == "array") return v.IsArray();
    if (type == "object") return v.IsObject();
    return v.IsNull();
}

// Kinds must agree first, so the number 1 never equals the string "1" or true. Arrays and objects
// never compare equal here, even to themselves.
bool SameScalar(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    if (a.IsString()) return a.AsString() == b.AsString();
    if (a.IsNumber()) return a.AsNumber() == b.AsNumber();
    if (a.IsBool()) return a.AsBool() == b.AsBool();
    return a.IsNull();
}

// Serves one validation run. It keeps references to the schema root and the output, so both must
// outlive it. The checks return whether the value fits, and what they report goes to the output.
class Validator {
public:
    Validator(const Value& root, SchemaCheck& out) : root_(root), out_(out) {}

    bool Check(const Value& v, const Value& schema);

private:
    const Value* Resolve(const Value& schema) const;
    // Returns false in every case, so a caller can report and fail in one statement.
    bool Problem(const Value& at, std::string message) {
        if (quiet_ == 0) out_.problems.push_back({at.Where(), std::move(message)});
        return false;
    }
    bool Quietly(const Value& v, const Value& schema) {
        // A counter rather than a flag, because trials nest: an "if" condition may itself contain
        // a oneOf, and the end of the inner trial must not switch reporting back on for the outer
        // one.
        ++quiet_;
        bool ok = Check(v, schema);
        --quiet_;
        return ok;
    }
    bool CheckType(const Value& v, const Value& type);
    bool CheckEnum(const Value& v, const Value& schema, const Value& values);
    bool CheckArray(const Value& v, const Value& schema);
    bool CheckObject(const Value& v, const Value& schema);
    bool CheckOneOf(const Value& v, const Value& schema, const Value& options);

    const Value& root_;
    SchemaCheck& out_;
    int quiet_ = 0;
};

// Follows "$ref" until a schema without one is reached. Keywords beside a "$ref" are not read,
// since the target takes the schema's place. Null means that the reference does not start with
// "#/", that its path leads nowhere, or that the hops ran out.
const Value* Validator::Resolve(const Value& schema) const {
    const Value* s = &schema;
    // The limit ends a circle of references, such as a to b and back to a, which would otherwise
    // loop forever.
    for (int hops = 0; hops < 64; ++hops) {
        const Value* ref = s->IsObject() ? s->Find("$ref") : nullptr;
        if (!ref || !ref->IsString()) return s;
        const std::string& r = ref->AsString();
        if (r.rfind("#/", 0) != 0) return nullptr;
        const Value* at = &root_;
        // Starts after "#/". For "#/definitions/vec2" the walk looks up "definitions" in the root,
        // then "vec2" in the result. Only slashes split the path, so a key with a dot, such as
        // "enum.Side", stays whole.
        size_t pos = 2;
        while (at && pos <= r.size()) {
            size_t slash = r.find('/', pos);
            std::string key = r.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
            at = at->Find(key);
            if (slash == std::string::npos) break;
            pos = slash + 1;
        }
        if (!at) return nullptr;
        s = at;
    }
    return nullptr;
}

bool Validator::CheckType(const Value& v, const Value& type) {
    std::vector<std::string> types;
    if (type.IsString()) types.push_back(type.AsString());
    for (const Value& t : type.items())
        if (t.IsString()) types.push_back(t.AsString());
    for (const std::string& t : types)
        if (HasType(v, t)) return true;
    std::string expected;
    for (size_t i = 0; i < types.size(); ++i) {
        // Null is accepted where it is listed but left out of the message: ["string", "null"]
        // reads "expected a string", and ["number", "array"] reads "expected a number or an
        // array".
        if (types[i] == "null") continue;
        if (!expected.empty()) expected += (i + 1 == types.size() ? " or " : ", ");
        expected += KindPhrase(types[i]);
    }
    return Problem(v, "expected " + (expected.empty() ? std::string("null") : expected));
}

bool Validator::CheckEnum(const Value& v, const Value& schema, const Value& values) {
    for (const Value& e : values.items())
        if (SameScalar(v, e)) return true;
    const Value* title = schema.Find("title");
    std::string names;
    size_t count = 0;
    // Only strings are listed. The generator's enumerations allow each value by name and by
    // number, and the numbers would only lengthen the message.
    for (const Value& e : values.items())
        if (e.IsString()) names += (count++ ? ", " : "") + e.AsString();
    if (title && title->IsString()) {
        if (v.IsString() && count > 12)  // too many to list in one line
            return Problem(v, "unknown " + title->AsString() + " '" + v.AsString() + "'");
        if (v.IsString())
            return Problem(v, "unknown " + title->AsString() + " value '" + v.AsString() + "' (one of " + names + ")");
        return Problem(v, Describe(v) + " is not a value of " + title->AsString());
    }
    return Problem(v, "'" + Describe(v) + "' is not one of " + names);
}

// "an array of 2 to 3 numbers", as the loader words it, or "" without limits.
std::string ArrayPhrase(const Value& schema) {
    const Value* minItems = schema.Find("minItems");
    const Value* maxItems = schema.Find("maxItems");
    if (!minItems && !maxItems) return "";
    std::string lo = minItems ? Describe(*minItems) : "0";
    std::string hi = maxItems ? Describe(*maxItems) : "";
    // Limits 2 and 2 give "2", 2 and 3 give "2 to 3", and a lone minimum of 2 gives "at least 2".
    std::string count = lo == hi ? lo : (hi.empty() ? "at least " + lo : lo + " to " + hi);
    const Value* items = schema.Find("items");
    const Value* itemType = items ? items->Find("type") : nullptr;
    bool numbers = itemType && itemType->IsString() && itemType->AsString() == "number";
    return "an array of " + count + (numbers ? " numbers" : " items");
}

bool Validator::CheckArray(const Value& v, const Value& schema) {
    const Value* minItems = schema.Find("minItems");
    const Value* maxItems = schema.Find("maxItems");
    const size_t n = v.items().size();
    // A wrong length is reported once for the whole array, and its items are then not looked at.
    if ((minItems && n < static_cast<size_t>(minItems->AsNumber())) ||
        (maxItems && n > static_cast<size_t>(maxItems->AsNumber())))
        return Problem(v, "expected " + ArrayPhrase(schema));
    bool ok = true;
    // Check stands before "&& ok" so that it runs for every item; the other way round, the first
    // bad item would hide the problems of the rest.
    if (const Value* items = schema.Find("items"))
        for (const Value& item : v.items()) ok = Check(item, *items) && ok;
    return ok;
}

bool Validator::CheckObject(const Value& v, const Value& schema) {
    bool ok = true;
    if (const Value* required = schema.Find("required"))
        for (const Value& key : required->items())
            if (key.IsString() && !v.Find(key.AsString())) ok = Problem(v, "missing \"" + key.AsString() + "\"");
    const Value* props = schema.Find("properties");
    const Value* extra = schema.Find("additionalProperties");
    // A member without a schema of its own is refused when additionalProperties is false, checked
    // against it when it is an object, and otherwise accepted.
    for (const auto& [key, member] : v.members()) {
        const Value* p = props ? props->Find(key) : nullptr;
        if (p) {
            ok = Check(member, *p) && ok;
        } else if (extra && extra->IsBool() && !extra->AsBool()) {
            // Located at the member rather than the object, so the message points at the field
            // itself.
            ok = Problem(member, "unknown field '" + key + "'");
        } else if (extra && extra->IsObject()) {
            ok = Check(member, *extra) && ok;
        }
    }
    return ok;
}

// Content names its kind in one property ("type"), so the alternative whose
// constant matches is the one to report against.
bool Validator::CheckOneOf(const Value& v, const Value& schema, const Value& options) {
    const Value* key = schema.Find("x-discriminator");
    if (!key || !key->IsString() || !v.IsObject()) {
        // With no discriminator to choose by, every alternative is tried quietly and exactly one
        // must fit.
        int matches = 0;
        for (const Value& o : options.items()) matches += Quietly(v, o) ? 1 : 0;
        return matches == 1 || Problem(v, "matches " + std::to_string(matches) + " of the allowed shapes, not one");
    }
    const Value* kind = schema.Find("x-kind");
    const std::string what = kind && kind->IsString() ? kind->AsString() : "object";
    const Value* given = v.Find(key->AsString());
    if (!given) return Problem(v, "a " + what + " needs a \"" + key->AsString() + "\"");
    if (!given->IsString()) return Problem(*given, "expected a string");
    for (const Value& o : options.items()) {
        const Value* alt = Resolve(o);
        const Value* props = alt ? alt->Find("properties") : nullptr;
        const Value* p = props ? props->Find(key->AsString()) : nullptr;
        const Value* c = p ? p->Find("const") : nullptr;
        // From here only the chosen alternative counts, so the problems name its fields instead of
        // saying that nothing matched.
        if (c && SameScalar(*c, *given)) return Check(v, *alt);
    }
    return Problem(*given, "unknown " + what + " " + key->AsString() + " '" + given->AsString() + "'");
}

// Tests run from the value itself to its parts. A failed type, const, enum or length returns at
// once, which avoids follow-on messages; after that, problems in the parts are gathered together.
bool Validator::Check(const Value& v, const Value& schemaIn) {
    const Value* sp = Resolve(schemaIn);
    // A schema that cannot be resolved, or is not an object, puts no limits on the value.
    if (!sp || !sp->IsObject()) return true;
    const Value& s = *sp;
    if (const Value* type = s.Find("type")) {
        // Asked before the plain type test for a fuller message: a string given for a vec2 reads
        // "expected an array of 2 numbers", not just "expected an array".
        const std::string phrase = type->IsString() && type->AsString() == "array" ? ArrayPhrase(s) : "";
        if (!phrase.empty() && !v.IsArray()) return Problem(v, "expected " + phrase);
        if (!CheckType(v, *type)) return false;
    }
    if (const Value* c = s.Find("const"))
        if (!SameScalar(v, *c)) return Problem(v, "expected '" + Describe(*c) + "'");
    if (const Value* values = s.Find("enum"))
        if (!CheckEnum(v, s, *values)) return false;
    if (const Value* minLength = s.Find("minLength"))
        if (v.IsString() && v.AsString().size() < static_cast<size_t>(minLength->AsNumber()))
            return Problem(v, "expected a non-empty string");
    bool ok = true;
    // Chosen by the value's kind, not by the schema's "type", so a bare {"required": ["records"]},
    // as used in an "if", still works on objects.
    if (v.IsArray()) ok = CheckArray(v, s);
    if (v.IsObject()) ok = CheckObject(v, s) && ok;
    if (const Value* options = s.Find("oneOf")) ok = CheckOneOf(v, s, *options) && ok;
    if (const Value* condition = s.Find("if")) {
        // The condition is a question, not a demand: a scene file lacks "records", and that must
        // select "else" without being reported as missing.
        const Value* branch = Quietly(v, *condition) ? s.Find("then") : s.Find("else");
        if (branch) ok = Check(v, *branch) && ok;
    }
    // Strings are gathered only outside trials, so a value that is tried first and then checked is
    // not listed twice. A null id or path is not a string and adds nothing.
    if (quiet_ == 0 && v.IsString()) {
        if (const Value* r = s.Find("x-record"))
            out_.recordIds.push_back({v.Where(), v.AsString(), r->IsString() ? r->AsString() : ""});
        if (s.Find("x-content-path")) out_.contentPaths.push_back({v.Where(), v.AsString(), ""});
    }
    return ok;
}

}  // namespace

SchemaCheck ValidateAgainstSchema(const Value& document, const Value& schema) {
    SchemaCheck out;
    // The same schema is both the starting point and the root for references. The returned bool is
    // dropped, since callers get the list of problems.
    Validator(schema, out).Check(document, schema);
    return out;
}

}  // namespace mw::tools
