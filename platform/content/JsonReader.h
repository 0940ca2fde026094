#pragma once
// Parses JSON text into a Value tree. Syntax errors name the line and column;
// a document past a size limit (nesting, items, string length, values) is
// refused with the JSON path where it went past.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/content/Value.h"
#include "platform/engine/Error.h"
#include "platform/engine/Limits.h"

namespace mw {

// Values of one document, or of one content folder with all its files: each
// value costs a node, so this caps the memory of a load. The whole story
// holds under 70,000.
using limits::kJsonValues;

struct JsonOptions {
    // Values still allowed, shared by several documents and counted down;
    // null: kJsonValues for this document alone.
    std::size_t* valuesLeft = nullptr;
    // Content strings are shown or name things: a control character other
    // than newline and tab would show wrongly (a NUL ends the line early).
    bool refuseControlCharacters = false;
};

// `file` is only used in error messages.
Result<Value> ParseJson(std::string_view text, const std::string& file, const JsonOptions& options = {});

}  // namespace mw
