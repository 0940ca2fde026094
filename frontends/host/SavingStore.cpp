/*
 * Writes one value to two stores, moving it only last.
 */
#include "frontends/host/SavingStore.h"

#include <utility>

namespace mw {

void SavingStore::Write(std::string_view key, PrefValue value) {
    saved_.Set(key, value);
    game_.Set(key, std::move(value));
}

}  // namespace mw
