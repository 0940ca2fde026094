#pragma once
// Turns a read level script into the documents the content loader takes: the
// beats (ScriptableLevel records) with every line at its place on the
// level's line cursor, the timeline (an animator controller and one clip per
// state) and the records its directions name.
#include <vector>

#include "platform/content/Value.h"
#include "platform/engine/Error.h"
#include "story/script/LevelScript.h"

namespace mw::script {

Result<std::vector<Value>> EmitLevel(LevelScript& level);

}  // namespace mw::script
