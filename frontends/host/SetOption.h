#pragma once
// `--set KEY=VALUE`: a saved value given on the command line, so a tester
// starts at any level with any items without writing a store by hand.
// VALUE is an int when it is a whole number, a float when it is another
// number, else a string; double quotes around it ("8") keep it a string.
#include <string>
#include <utility>

#include "platform/engine/Error.h"
#include "platform/store/PreferenceStore.h"

namespace mw {

Result<std::pair<std::string, PrefValue>> ParseSetOption(const std::string& text);

}  // namespace mw
