/*
 * Keeps preferences in the page's localStorage, with a MemoryStore taking over once the page fails
 * a write or refuses a read. Two flags steer it: inMemory_ ends writes to the page and readable_
 * ends reads from it, and neither is set back. After a failed write, then, older values still load
 * from the page while new ones live in memory.
 */
#include "platform/backends/web/LocalStorageStore.h"

#include "platform/backends/web/BrowserStorage.h"
#include "platform/log/Log.h"
#include "platform/store/SavedValue.h"

namespace mw {

std::string LocalStorageStore::Encode(const PrefValue& value) { return saved::Encode(value); }

std::optional<PrefValue> LocalStorageStore::Decode(std::string_view text) { return saved::Decode(text); }

std::optional<PrefValue> LocalStorageStore::Read(std::string_view key) {
    // Memory goes first: a key whose write failed may still have an older value in the page, which
    // would otherwise be read back.
    if (auto v = memory_.Get(key)) return v;
    if (!readable_) return std::nullopt;
    std::string text;
    const std::string full = kPrefix + std::string(key);
    switch (web::StorageGet(full, text)) {
        case web::StorageRead::Missing: return std::nullopt;
        case web::StorageRead::Refused:
            readable_ = false;
            FallBack("the page refuses storage");
            return std::nullopt;
        case web::StorageRead::Found: break;
    }
    auto v = Decode(text);
    // Someone else's value (or a damaged one) reads as missing; it stays until the game writes the key.
    if (!v) Log::Warning("localStorage " + full + ": not a saved value of ours; read as missing");
    return v;
}

void LocalStorageStore::Write(std::string_view key, PrefValue value) {
    if (!inMemory_ && web::StorageSet(kPrefix + std::string(key), Encode(value))) return;
    FallBack("the page has no room for it or refuses storage");
    memory_.Set(key, std::move(value));
}

void LocalStorageStore::FallBack(const std::string& why) {
    if (inMemory_) return;
    inMemory_ = true;
    Log::Warning("saved progress: cannot write localStorage (" + why +
                 "); the game plays on and keeps this session's progress in memory only");
}

}  // namespace mw
