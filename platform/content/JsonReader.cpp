#include "platform/content/JsonReader.h"

#include <nlohmann/json.hpp>  // SAX parsing only; never leaves this file

#include <vector>

namespace mw {
namespace {

// Deeper than any content needs; beyond it a broken or hostile file would
// cost memory by the square of its depth (every node keeps its path).
constexpr size_t kMaxDepth = 256;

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
    explicit Builder(std::string_view text) : text_(text) {}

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
    bool string(string_t& s) override { return Add(Value::String(s, NextPath())); }
    bool binary(binary_t&) override { return Add(Value::Null(NextPath())); }

    bool start_object(std::size_t) override {
        if (stack_.size() >= kMaxDepth) return TooDeep();
        stack_.push_back({Value::Object(NextPath()), {}});
        return true;
    }
    bool key(string_t& k) override {
        // A repeated key would silently hide one of the values.
        if (stack_.back().node.Find(k)) {
            error_ = Value::ChildPath(stack_.back().node.path(), k) + ": the key \"" + k + "\" appears twice";
            duplicate_ = true;
            return false;
        }
        stack_.back().key = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (stack_.size() >= kMaxDepth) return TooDeep();
        stack_.push_back({Value::Array(NextPath()), {}});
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
    bool duplicate_ = false;

private:
    struct Open {
        Value node;
        std::string key;
    };

    std::string NextPath() const {
        if (stack_.empty()) return "";
        const Open& top = stack_.back();
        if (top.node.IsArray())
            return top.node.path() + "/" + std::to_string(top.node.items().size());
        return Value::ChildPath(top.node.path(), top.key);
    }

    bool Add(Value v) {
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
        return Add(std::move(done));
    }

    std::string_view text_;
    std::vector<Open> stack_;
};

}  // namespace

Result<Value> ParseJson(std::string_view text, const std::string& file) {
    Builder builder(text);
    bool ok = nlohmann::json::sax_parse(text, &builder);
    if (!ok && builder.duplicate_) return Fail(builder.error_, "", file);
    if (!ok) {
        if (builder.error_.empty()) builder.error_ = "invalid JSON";
        return Fail(builder.error_, "", file);
    }
    return std::move(builder.result);
}

}  // namespace mw
