#pragma once
// The police department's script: Chief Doyle's briefings between levels.
// Each briefing is one clip of the hub's timeline: its lines, the pictures
// discarded, the wall zooming in and back, and the way on to the next level.
//
//   hub police_department
//   officer Chief
//   briefing pd/zoom
//   zoom Wall 1.35 from 0 4.2 to 3.8 3.6 until 1.0 0.6
//   Chief: Dead-Eye. Runs every crime in town.
//   discard 1
//   next level
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Value.h"
#include "platform/engine/Error.h"

namespace mw::script {

// True when the script's first statement is `hub`.
bool IsHubScript(std::string_view text);

Result<std::vector<Value>> CompileHubScript(std::string_view text, const std::string& file);

}  // namespace mw::script
