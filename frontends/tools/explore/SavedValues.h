#pragma once
// Reads every value of a saved-progress file without writing to it (no
// lock, no recovery, no move): the explorer plays from a copy in memory.
#include <string>

#include "frontends/tools/explore/ExploreGame.h"
#include "platform/engine/Error.h"

namespace mw::explore {

// Fails, naming the file, when it is missing or not a saved-progress file.
Result<StoreValues> ReadSavedValues(const std::string& path);

}  // namespace mw::explore
