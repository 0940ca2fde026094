#pragma once
// Saved progress in a browser: every value in the page's localStorage under
// "meanwhile:" + key, written at once, as "i:42", "f:0.5" or "s:text" so its
// kind survives. When the page refuses storage or has no room, the session
// goes on from memory (said once in the console); values that could not be
// written are kept there and read back first.
#include <string>

#include "platform/store/MemoryStore.h"
#include "platform/store/PreferenceStore.h"

namespace mw {

class LocalStorageStore final : public PreferenceStore {
public:
    static constexpr const char* kPrefix = "meanwhile:";

    // The text form of platform/store/SavedValue.h, exposed so the host and
    // tests share one format.
    static std::string Encode(const PrefValue& value);
    // nullopt for text that is not a value of ours (a number must be
    // written exactly as Encode writes it: "i: 7" and "i:+3" are not).
    static std::optional<PrefValue> Decode(std::string_view text);

    bool inMemory() const { return inMemory_; }

protected:
    std::optional<PrefValue> Read(std::string_view key) override;
    void Write(std::string_view key, PrefValue value) override;

private:
    void FallBack(const std::string& why);

    MemoryStore memory_;  // what storage would not take, and everything after that
    bool inMemory_ = false;  // writes go to memory only
    bool readable_ = true;   // values saved earlier can still be read
};

}  // namespace mw
