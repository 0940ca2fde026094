#include "platform/content/JsonReader.h"

#include <nlohmann/json.hpp>  // SAX parsing only; never leaves this file

#include <cstdio>
#include <unordered_set>
#include <vector>

#include "platform/engine/Limits.h"

namespace mw {
namespace {

// Deeper than any content needs; beyond it a broken or hostile file would
// cost memory by the square of its depth (every node keeps its path).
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

// Builds the Value tree straight from SAX events so every node gets its path.
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
    Builder(std::string_view text, const JsonOptions& options) : text_(text), options_(options) {
        if (!options_.valuesLeft) {
            ownValues_ = kJsonValues;
            options_.valuesLeft = &ownValues_;
        }
    }

    bool null() override { return Add(Value::Null(NextPath())); }
    bool boolean(bool b) override { return Add(Value::Bool(b, NextPath())); }
    bool number_integer(number_integer_t n) override {
        return Add(Value::Number(static_cast<double>(n), true, NextPath()));
    }
    bool number_unsigned(number_unsigned_t n) override {
        return Add(Value::Number(static_cast<double>(n), true, NextPath()));
    }
    bool number_float(number_float_t d, const string_t&) override {
        return Add(Value::Number(d, false, NextPath()));
    }
    bool string(string_t& s) override {
        if (!TextOk(s, "string")) return false;
        return Add(Value::String(s, NextPath()));
    }
    bool binary(binary_t&) override { return Add(Value::Null(NextPath())); }

    bool start_object(std::size_t) override {
        if (stack_.size() >= kMaxDepth) return TooDeep();
        if (!Room()) return false;
        stack_.push_back({Value::Object(NextPath()), {}, {}});
        return true;
    }
    bool key(string_t& k) override {
        Open& top = stack_.back();
        if (!TextOk(k, "key", Value::ChildPath(top.node.path(), k.size() > 64 ? k.substr(0, 64) + "..." : k))) return false;
        // A repeated key would silently hide one of the values.
        bool repeated;
        if (top.node.members().size() < kLinearKeys) {
            repeated = top.node.Find(k) != nullptr;
        } else {
            if (top.keys.empty())
                for (const auto& m : top.node.members()) top.keys.insert(m.first);
            repeated = !top.keys.insert(k).second;
        }
        if (repeated) {
            error_ = Value::ChildPath(top.node.path(), k) + ": the key \"" + k + "\" appears twice";
            duplicate_ = true;
            return false;
        }
        top.key = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (stack_.size() >= kMaxDepth) return TooDeep();
        if (!Room()) return false;
        stack_.push_back({Value::Array(NextPath()), {}, {}});
        return true;
    }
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
        std::string key;
        std::unordered_set<std::string> keys;  // only for objects with many members
    };

    bool Refuse(std::string where, std::string message) {
        where_ = std::move(where);
        error_ = std::move(message);
        return false;
    }

    // One more value in the document (or folder), and one more item in the
    // open array or object.
    bool Room() {
        if (*options_.valuesLeft == 0)
            return Refuse(NextPath().empty() ? "/" : NextPath(),
                          "more than " + Count(kJsonValues) + " values, the limit");
        --*options_.valuesLeft;
        if (!stack_.empty()) {
            const Value& top = stack_.back().node;
            const size_t n = top.IsArray() ? top.items().size() : top.members().size();
            if (n >= limits::kJsonItems)
                return Refuse(top.Where(), std::string("more than ") + Count(limits::kJsonItems) +
                                               (top.IsArray() ? " items in one array" : " members in one object") +
                                               ", the limit");
        }
        return true;
    }

    bool TextOk(const std::string& s, const char* what, std::string where = {}) {
        if (where.empty()) where = NextPath().empty() ? "/" : NextPath();
        if (s.size() > limits::kStringBytes)
            return Refuse(where, std::string("a ") + what + " of " + Count(s.size()) + " bytes, more than the limit of " +
                                     Count(limits::kStringBytes));
        if (!options_.refuseControlCharacters) return true;
        for (unsigned char c : s) {
            if (c >= 0x20 || c == '\n' || c == '\t') continue;
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", c);
            return Refuse(where, std::string("a control character (") + code + ") in a " + what +
                                     "; only newline and tab may be written");
        }
        return true;
    }

    std::string NextPath() const {
        if (stack_.empty()) return "";
        const Open& top = stack_.back();
        if (top.node.IsArray())
            return top.node.path() + "/" + std::to_string(top.node.items().size());
        return Value::ChildPath(top.node.path(), top.key);
    }

    bool Add(Value v) {
        if (v.kind() != Value::Kind::Array && v.kind() != Value::Kind::Object && !Room()) return false;
        return Attach(std::move(v));
    }

    bool Attach(Value v) {
        if (stack_.empty()) {
            result = std::move(v);
            return true;
        }
        Open& top = stack_.back();
        if (top.node.IsArray()) top.node.Push(std::move(v));
        else top.node.Set(top.key, std::move(v));
        return true;
    }

    bool TooDeep() {
        error_ = Place(text_, TooDeepAt(text_)) + ": nested more than " + std::to_string(kMaxDepth) +
                 " levels deep";
        return false;
    }

    bool Close() {
        Value done = std::move(stack_.back().node);
        stack_.pop_back();
        return Attach(std::move(done));
    }

    std::string_view text_;
    JsonOptions options_;
    std::size_t ownValues_ = 0;
    std::vector<Open> stack_;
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
