#pragma once
// The store of a game a live preview replayed: reads come from the game's
// own store (a memory one, holding what the replay wrote), writes go to it
// and to the player's save, so that frames played live are saved as they
// always are and replayed ones never twice.
#include "platform/store/PreferenceStore.h"

namespace mw {

class SavingStore final : public PreferenceStore {
public:
    SavingStore(PreferenceStore& game, PreferenceStore& saved) : game_(game), saved_(saved) {}
    void Flush() override { saved_.Flush(); }

protected:
    std::optional<PrefValue> Read(std::string_view key) override { return game_.Get(key); }
    void Write(std::string_view key, PrefValue value) override;

private:
    PreferenceStore& game_;
    PreferenceStore& saved_;
};

}  // namespace mw
