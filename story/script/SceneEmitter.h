#pragma once
// Builds a level's template from its script's scene: the backdrop, the cast
// placed from the library with their balloons, hints, props and the level
// director that joins them to the timeline. Placing nodes keep the level
// short: everything not said comes from the library.
#include "platform/content/Value.h"
#include "platform/engine/Error.h"
#include "story/script/LevelScript.h"

namespace mw::script {

Result<Value> EmitScene(const LevelScript& level);

}  // namespace mw::script
