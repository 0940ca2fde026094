#pragma once
// A parsed content document: a JSON-like tree in which every node knows its
// JSON pointer, so any later check can say exactly where a problem sits.
// Kept free of the JSON library so that only the reader pays for it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mw {

class Value {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Value() = default;

    static Value Null(std::string path) { return Value(Kind::Null, std::move(path)); }
    static Value Bool(bool b, std::string path);
    static Value Number(double d, bool isInteger, std::string path);
    static Value String(std::string s, std::string path);
    static Value Array(std::string path) { return Value(Kind::Array, std::move(path)); }
    static Value Object(std::string path) { return Value(Kind::Object, std::move(path)); }

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsInteger() const { return kind_ == Kind::Number && integer_; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    bool AsBool() const { return bool_; }
    double AsNumber() const { return number_; }
    const std::string& AsString() const { return string_; }

    // JSON pointer of this node inside its file ("" for the document root).
    const std::string& path() const { return path_; }
    // The path shown in messages: "/" for the root.
    std::string Where() const { return path_.empty() ? "/" : path_; }

    // Arrays.
    const std::vector<Value>& items() const { return items_; }
    std::vector<Value>& items() { return items_; }
    void Push(Value v) { items_.push_back(std::move(v)); }

    // Objects keep their members in file order.
    const std::vector<std::pair<std::string, Value>>& members() const { return members_; }
    const Value* Find(std::string_view key) const;
    // For code that builds documents (the script compiler).
    Value* Find(std::string_view key) { return const_cast<Value*>(static_cast<const Value&>(*this).Find(key)); }
    void Set(std::string key, Value v) { members_.emplace_back(std::move(key), std::move(v)); }

    static const char* KindName(Kind k);
    // Path of a child: the key escaped as a JSON pointer token.
    static std::string ChildPath(const std::string& parent, std::string_view key);

private:
    Value(Kind k, std::string path) : kind_(k), path_(std::move(path)) {}

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    bool integer_ = false;
    double number_ = 0;
    std::string string_;
    std::string path_;
    std::vector<Value> items_;
    std::vector<std::pair<std::string, Value>> members_;
};

}  // namespace mw
