#pragma once
// A preference store in memory: values last as long as the object. Used by
// tests, as the fallback behind PreferenceStore::Current() before a real store
// is set, and by SqliteStore::OpenOrRecover when no file can be used at all.
#include <functional>  // std::less<>
#include <map>
#include <string>

#include "platform/store/PreferenceStore.h"

namespace mw {

class MemoryStore final : public PreferenceStore {
public:
    MemoryStore() = default;

protected:
    std::optional<PrefValue> Read(std::string_view key) override;
    void Write(std::string_view key, PrefValue value) override;

private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace mw
