/*
 * Hands the reading of saved values straight to the SQLite store's reader.
 */
#include "frontends/tools/explore/SavedValues.h"

#include "platform/backends/sqlite/SqliteStore.h"

namespace mw::explore {

Result<StoreValues> ReadSavedValues(const std::string& path) { return SqliteStore::ReadValues(path); }

}  // namespace mw::explore
