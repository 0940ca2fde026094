/*
 * Wraps three functions imported from the JavaScript module "mw" as calls on string views and
 * strings. A read takes two steps: storage_get answers the value's length or a negative code, then
 * storage_take copies that many bytes into a buffer sized here, so the two calls belong together
 * and in that order.
 */
#include "platform/backends/web/BrowserStorage.h"

#include <cstdint>

namespace {

// storage_get answers a length, this, or -2 when the page refuses storage.
constexpr int32_t kMissing = -1;

}  // namespace

extern "C" {
__attribute__((import_module("mw"), import_name("storage_get"))) int32_t mw_storage_get(const char* key, int32_t keyLength);
__attribute__((import_module("mw"), import_name("storage_take"))) void mw_storage_take(char* out, int32_t length);
__attribute__((import_module("mw"), import_name("storage_set"))) int32_t mw_storage_set(const char* key, int32_t keyLength,
                                                                                      const char* value, int32_t valueLength);
}

namespace mw::web {

StorageRead StorageGet(std::string_view key, std::string& out) {
    const int32_t n = mw_storage_get(key.data(), static_cast<int32_t>(key.size()));
    if (n == kMissing) return StorageRead::Missing;
    // Missing was tested first, so whatever else is negative counts as a refusal and never reaches
    // resize, where it would turn into a huge size.
    if (n < 0) return StorageRead::Refused;
    out.resize(static_cast<size_t>(n));
    mw_storage_take(out.data(), n);
    return StorageRead::Found;
}

bool StorageSet(std::string_view key, std::string_view value) {
    return mw_storage_set(key.data(), static_cast<int32_t>(key.size()), value.data(),
                          static_cast<int32_t>(value.size())) == 1;
}

}  // namespace mw::web
