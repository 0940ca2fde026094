/*
 * Builds and searches the nodes of a Value tree; each factory fills only the fields its kind uses,
 * so the others keep their defaults.
 */
#include "platform/content/Value.h"

namespace mw {

Value Value::Bool(bool b, Place place) {
    Value v(Kind::Bool, std::move(place));
    v.bool_ = b;
    return v;
}

Value Value::Number(double d, bool isInteger, Place place) {
    Value v(Kind::Number, std::move(place));
    v.number_ = d;
    v.integer_ = isInteger;
    return v;
}

Value Value::String(std::string s, Place place) {
    Value v(Kind::String, std::move(place));
    v.string_ = std::move(s);
    return v;
}

// The outline and the node index are copied together, since an index means something only within
// its own outline.
Value Value::NumberAt(double d, bool isInteger, const Value& place) {
    Value v = Number(d, isInteger, {});
    v.outline_ = place.outline_;
    v.node_ = place.node_;
    return v;
}

// Scans in member order, so the first of two equal keys wins; null when no key matches.
const Value* Value::Find(std::string_view key) const {
    for (const auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "an array";
        case Kind::Object: return "an object";
    }
    return "?";
}

std::string Value::ChildPath(const std::string& parent, std::string_view key) {
    std::string out = parent;
    out += '/';
    // One pass over the key, so the ~ of an escape is not escaped again: a/b~c becomes a~1b~0c.
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace mw
