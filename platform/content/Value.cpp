#include "platform/content/Value.h"

namespace mw {

Value Value::Bool(bool b, std::string path) {
    Value v(Kind::Bool, std::move(path));
    v.bool_ = b;
    return v;
}

Value Value::Number(double d, bool isInteger, std::string path) {
    Value v(Kind::Number, std::move(path));
    v.number_ = d;
    v.integer_ = isInteger;
    return v;
}

Value Value::String(std::string s, std::string path) {
    Value v(Kind::String, std::move(path));
    v.string_ = std::move(s);
    return v;
}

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
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace mw
