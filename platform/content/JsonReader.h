#pragma once
// Parses JSON text into a Value tree. Syntax errors name the line and column.
#include <string>
#include <string_view>

#include "platform/content/Value.h"
#include "platform/engine/Error.h"

namespace mw {

// `file` is only used in error messages.
Result<Value> ParseJson(std::string_view text, const std::string& file);

}  // namespace mw
