#include "platform/backends/web/LocalStorageStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/backends/web/BrowserStorage.h"
#include "platform/log/Log.h"

namespace mw {

std::string LocalStorageStore::Encode(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char text[32];
        std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));  // 9 digits give the float back exactly
        return text;
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<PrefValue> LocalStorageStore::Decode(std::string_view text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string body(text.substr(2));
    char* end = nullptr;
    errno = 0;
    switch (text[0]) {
        case 'i': {
            long v = std::strtol(body.c_str(), &end, 10);
            if (body.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            return PrefValue(std::in_place_index<0>, static_cast<int>(v));
        }
        case 'f': {
            float v = std::strtof(body.c_str(), &end);
            if (body.empty() || *end) return std::nullopt;
            return PrefValue(std::in_place_index<1>, v);
        }
        case 's': return PrefValue(std::in_place_index<2>, body);
        default: return std::nullopt;
    }
}

std::optional<PrefValue> LocalStorageStore::Read(std::string_view key) {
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
