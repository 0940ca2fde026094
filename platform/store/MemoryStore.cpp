#include "platform/store/MemoryStore.h"

#include <atomic>

namespace mw {

std::optional<PrefValue> MemoryStore::Read(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::Write(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

// The access point lives here because its fallback is a MemoryStore.
namespace {

std::atomic<PreferenceStore*>& CurrentStore() {
    static std::atomic<PreferenceStore*> current{nullptr};
    return current;
}

PreferenceStore& FallbackStore() {
    // Never destroyed, so game code running during static destruction still
    // finds a store.
    static MemoryStore* fallback = new MemoryStore();
    return *fallback;
}

}  // namespace

PreferenceStore& PreferenceStore::Current() {
    PreferenceStore* store = CurrentStore().load(std::memory_order_acquire);
    return store ? *store : FallbackStore();
}

void PreferenceStore::SetCurrent(PreferenceStore* store) {
    CurrentStore().store(store, std::memory_order_release);
}

}  // namespace mw
