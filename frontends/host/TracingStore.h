#pragma once
// Passes every read and write to another store and reports each write to the
// trace, so a headless run shows what progress the game saved.
#include "platform/store/PreferenceStore.h"

namespace mw {

class TracingStore final : public PreferenceStore {
public:
    explicit TracingStore(PreferenceStore& inner) : inner_(inner) {}

protected:
    std::optional<PrefValue> Read(std::string_view key) override { return inner_.Get(key); }
    void Write(std::string_view key, PrefValue value) override;

private:
    PreferenceStore& inner_;
};

}  // namespace mw
