#pragma once
// Writes a Value as JSON text: how tools show what a script compiled into.
#include <string>

#include "platform/content/Value.h"

namespace mw {

// Members in their order; `indent` 0 writes one line.
std::string ToJson(const Value& v, int indent = 2);

}  // namespace mw
