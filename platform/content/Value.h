#pragma once
// A parsed content document: a JSON-like tree in which every node knows its
// place, so any later check can say exactly where a problem sits: a parsed
// node finds its JSON pointer through its document's outline when asked, a
// node built by code (the script compiler) keeps the place it was given.
// Kept free of the JSON library so that only the reader pays for it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/ValueOutline.h"

namespace mw {

class Value {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // Where a node built by code sits (the script compiler's "line:column");
    // made once, it is shared by every node written at that place.
    class Place {
    public:
        Place() = default;
        Place(std::string place) {
            if (!place.empty()) outline_ = ValueOutline::Fixed(std::move(place));
        }
        Place(const char* place) : Place(std::string(place)) {}

    private:
        friend class Value;
        std::shared_ptr<const ValueOutline> outline_;
    };

    Value() = default;

    static Value Null(Place place) { return Value(Kind::Null, std::move(place)); }
    static Value Bool(bool b, Place place);
    static Value Number(double d, bool isInteger, Place place);
    static Value String(std::string s, Place place);
    static Value Array(Place place) { return Value(Kind::Array, std::move(place)); }
    static Value Object(Place place) { return Value(Kind::Object, std::move(place)); }
    // A number at the place of another node (a value worked out from it).
    static Value NumberAt(double d, bool isInteger, const Value& place);

    // For the reader: the node is `node` of a parsed document's outline.
    void Locate(std::shared_ptr<const ValueOutline> outline, std::uint32_t node) {
        outline_ = std::move(outline);
        node_ = node;
    }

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

    // JSON pointer of this node inside its file ("" for the document root),
    // or the place a compiler gave it.
    std::string path() const { return outline_ ? outline_->PathOf(node_) : std::string(); }
    // The path shown in messages: "/" for the root.
    std::string Where() const {
        std::string p = path();
        return p.empty() ? "/" : p;
    }

    // Arrays.
    const std::vector<Value>& items() const { return items_; }
    std::vector<Value>& items() { return items_; }
    void Push(Value v) { items_.push_back(std::move(v)); }

    // Objects keep their members in file order.
    const std::vector<std::pair<std::string, Value>>& members() const { return members_; }
    const Value* Find(std::string_view key) const;
    // For code that builds documents (the script compiler).
    Value* Find(std::string_view key) { return const_cast<Value*>(static_cast<const Value&>(*this).Find(key)); }
    void Set(std::string key, Value v) {
        // Built objects have a few members: not grown at each of them.
        if (members_.empty()) members_.reserve(2);
        members_.emplace_back(std::move(key), std::move(v));
    }
    void SetMembers(std::vector<std::pair<std::string, Value>> members) { members_ = std::move(members); }

    static const char* KindName(Kind k);
    // Path of a child: the key escaped as a JSON pointer token.
    static std::string ChildPath(const std::string& parent, std::string_view key);

private:
    Value(Kind k, Place place) : kind_(k), outline_(std::move(place.outline_)) {}

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    bool integer_ = false;
    std::uint32_t node_ = 0;
    double number_ = 0;
    std::string string_;
    std::vector<Value> items_;
    std::vector<std::pair<std::string, Value>> members_;
    std::shared_ptr<const ValueOutline> outline_;  // null: the root, as "" says

};

}  // namespace mw
