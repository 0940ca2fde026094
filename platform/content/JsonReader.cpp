#include "platform/content/JsonReader.h"

#include <nlohmann/json.hpp>  // SAX parsing only; never leaves this file

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/engine/Limits.h"

namespace mw {
namespace {

// Deeper than any content needs; beyond it a file is broken or hostile, and
// every walk over a tree recurses once a level.
constexpr size_t kMaxDepth = limits::kJsonDepth;
// Objects with more members than this find repeated keys through a set
// rather than by a walk over the members.
constexpr size_t kLinearKeys = 32;

std::string Count(std::size_t n) { return std::to_string(n); }

// Line and column of byte `position` (1-based, as the library counts).
std::string Place(std::string_view text, std::size_t position) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the nesting first goes past kMaxDepth (the parser stopped there
// without a syntax error, so strings and brackets up to it are well formed).
std::size_t TooDeepAt(std::string_view text) {
    size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// Builds the Value tree straight from SAX events; each node gets its place
// in the document's outline, and a path is written out only for a message.
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
    Builder(std::string_view text, const JsonOptions& options) : text_(text), options_(options) {
        if (!options_.valuesLeft) {
            ownValues_ = kJsonValues;
            options_.valuesLeft = &ownValues_;
        }
    }

    bool null() override { return Add(Value::Null({})); }
    bool boolean(bool b) override { return Add(Value::Bool(b, {})); }
    bool number_integer(number_integer_t n) override { return Add(Value::Number(static_cast<double>(n), true, {})); }
    bool number_unsigned(number_unsigned_t n) override {
        return Add(Value::Number(static_cast<double>(n), true, {}));
    }
    bool number_float(number_float_t d, const string_t&) override { return Add(Value::Number(d, false, {})); }
    // The library lets a handler move the strings it is given.
    bool string(string_t& s) override {
        if (std::string why = TextFault(s, "string"); !why.empty()) return Refuse(NextWhere(), std::move(why));
        return Add(Value::String(std::move(s), {}));
    }
    bool binary(binary_t&) override { return Add(Value::Null({})); }

    bool start_object(std::size_t) override { return Begin(Value::Object({})); }
    bool key(string_t& k) override {
        Open& top = stack_.back();
        if (std::string why = TextFault(k, "key"); !why.empty())
            return Refuse(outline_->MemberPath(top.at, k.size() > 64 ? k.substr(0, 64) + "..." : k), std::move(why));
        // A repeated key would silently hide one of the values.
        bool repeated = false;
        if (members_.size() - top.from < kLinearKeys) {
            for (size_t i = top.from; i < members_.size() && !repeated; ++i) repeated = members_[i].first == k;
        } else {
            if (top.keys.empty())
                for (size_t i = top.from; i < members_.size(); ++i) top.keys.insert(members_[i].first);
            repeated = !top.keys.insert(k).second;
        }
        if (repeated) {
            error_ = outline_->MemberPath(top.at, k) + ": the key \"" + k + "\" appears twice";
            duplicate_ = true;
            return false;
        }
        top.key = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Begin(Value::Array({})); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // Keep the library's reason ("unexpected ','; expected ...") but our own place.
        std::string what = ex.what();
        size_t at = what.find("syntax error");
        std::string reason = at == std::string::npos ? "invalid JSON" : what.substr(at);
        error_ = Place(text_, position) + ": " + reason;
        return false;
    }

    Value result;
    std::string error_;
    std::string where_;  // the JSON path of a limit passed
    bool duplicate_ = false;

private:
    struct Open {
        Value node;
        std::uint32_t at;  // its node in the outline
        std::size_t from;  // its first item or member in items_ or members_
        std::string key;
        std::unordered_set<std::string> keys;  // only for objects with many members
    };

    std::size_t Children(const Open& o) const { return (o.node.IsArray() ? items_.size() : members_.size()) - o.from; }

    bool Refuse(std::string where, std::string message) {
        where_ = std::move(where);
        error_ = std::move(message);
        return false;
    }

    // One more value in the document (or folder), and one more item in the
    // open array or object.
    bool Room() {
        if (*options_.valuesLeft == 0) return Refuse(NextWhere(), "more than " + Count(kJsonValues) + " values, the limit");
        --*options_.valuesLeft;
        if (!stack_.empty()) {
            const Value& top = stack_.back().node;
            if (Children(stack_.back()) >= limits::kJsonItems)
                return Refuse(top.Where(), std::string("more than ") + Count(limits::kJsonItems) +
                                               (top.IsArray() ? " items in one array" : " members in one object") +
                                               ", the limit");
        }
        return true;
    }

    // Empty when the text may be kept; else the reason.
    std::string TextFault(const std::string& s, const char* what) const {
        if (s.size() > limits::kStringBytes)
            return std::string("a ") + what + " of " + Count(s.size()) + " bytes, more than the limit of " +
                   Count(limits::kStringBytes);
        if (!options_.refuseControlCharacters) return {};
        for (unsigned char c : s) {
            if (c >= 0x20 || c == '\n' || c == '\t') continue;
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", c);
            return std::string("a control character (") + code + ") in a " + what +
                   "; only newline and tab may be written";
        }
        return {};
    }

    // The outline node of the value about to be added.
    std::uint32_t NextNode() {
        if (stack_.empty()) return outline_->AddRoot();
        const Open& top = stack_.back();
        if (top.node.IsArray()) return outline_->AddItem(top.at, Children(top));
        return outline_->AddMember(top.at, top.key);
    }

    // The path of the value about to be added, as messages show it.
    std::string NextWhere() const {
        if (stack_.empty()) return "/";
        const Open& top = stack_.back();
        if (top.node.IsArray()) return outline_->ItemPath(top.at, Children(top));
        return outline_->MemberPath(top.at, top.key);
    }

    bool Add(Value&& v) {
        if (!Room()) return false;
        v.Locate(outline_, NextNode());
        return Attach(std::move(v));
    }

    bool Begin(Value node) {
        if (stack_.size() >= kMaxDepth) return TooDeep();
        if (!Room()) return false;
        const std::uint32_t at = NextNode();
        node.Locate(outline_, at);
        const std::size_t from = node.IsArray() ? items_.size() : members_.size();
        stack_.push_back({std::move(node), at, from, {}, {}});
        return true;
    }

    // Children wait in one list per kind until their parent closes, and
    // then move once into a list of the right size.
    bool Attach(Value&& v) {
        if (stack_.empty()) {
            result = std::move(v);
            return true;
        }
        Open& top = stack_.back();
        if (top.node.IsArray()) items_.push_back(std::move(v));
        else members_.emplace_back(std::move(top.key), std::move(v));
        return true;
    }

    bool TooDeep() {
        error_ = Place(text_, TooDeepAt(text_)) + ": nested more than " + std::to_string(kMaxDepth) +
                 " levels deep";
        return false;
    }

    bool Close() {
        Open& top = stack_.back();
        if (top.node.IsArray()) {
            const auto first = items_.begin() + static_cast<std::ptrdiff_t>(top.from);
            top.node.items().assign(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
            items_.erase(first, items_.end());
        } else {
            const auto first = members_.begin() + static_cast<std::ptrdiff_t>(top.from);
            top.node.SetMembers({std::make_move_iterator(first), std::make_move_iterator(members_.end())});
            members_.erase(first, members_.end());
        }
        Value done = std::move(top.node);
        stack_.pop_back();
        return Attach(std::move(done));
    }

    std::string_view text_;
    JsonOptions options_;
    std::size_t ownValues_ = 0;
    std::shared_ptr<ValueOutline> outline_ = std::make_shared<ValueOutline>();
    std::vector<Open> stack_;
    std::vector<Value> items_;
    std::vector<std::pair<std::string, Value>> members_;
};

}  // namespace

Result<Value> ParseJson(std::string_view text, const std::string& file, const JsonOptions& options) {
    Builder builder(text, options);
    bool ok = nlohmann::json::sax_parse(text, &builder);
    if (!ok && (builder.duplicate_ || !builder.where_.empty())) return Fail(builder.error_, builder.where_, file);
    if (!ok) {
        if (builder.error_.empty()) builder.error_ = "invalid JSON";
        return Fail(builder.error_, "", file);
    }
    return std::move(builder.result);
}

}  // namespace mw
