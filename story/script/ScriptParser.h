#pragma once
// Reads a level script into a LevelScript. Each statement is one line; every
// error names the file, line and column, in plain words, with the near miss.
#include <string>
#include <string_view>

#include "platform/engine/Error.h"
#include "story/script/LevelScript.h"

namespace mw::script {

Result<LevelScript> ParseLevelScript(std::string_view text, const std::string& file);

}  // namespace mw::script
