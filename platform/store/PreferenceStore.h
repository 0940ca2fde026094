#pragma once
// The preference store: small named values that outlive the process. The
// game's saved progress lives here ("CurrentLevel", "PDPhase", currencies,
// "ITEM_<name>" flags, story flags, "PlayerExperience").
//
// Semantics follow a typical engine's player-prefs:
//  * a key holds exactly one value of one kind: int, float or string;
//  * reading a key that is missing returns the default given by the caller;
//  * reading a key that holds another kind gives the same number when the
//    value plainly is one (the float 8.0 or the text "8" read as an int
//    give 8), else the default; either way a warning says so, once a key;
//  * setting a key replaces its value and, if different, its kind;
//  * the game never deletes keys and never asks for a save: a backend that
//    gathers writes (SqliteStore) is told when a frame ends (Flush) by the
//    host that runs the frames, and saves what is left when it closes.
//
// Game code reaches the store only through this interface (usually through
// PreferenceStore::Current()), so where the values live (a SQLite file on
// desktop, localStorage in a browser, memory in tests) stays the backend's
// business.
//
// Not thread-safe: use a store from one thread (the game's main thread).
#include <functional>  // std::less<>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace mw {

// A stored value; its alternative is its kind.
using PrefValue = std::variant<int, float, std::string>;

class PreferenceStore {
public:
    PreferenceStore() = default;
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // True when the key holds a value of any kind.
    bool HasKey(std::string_view key) { return Read(key).has_value(); }

    void SetInt(std::string_view key, int value) { Set(key, PrefValue(std::in_place_index<0>, value)); }
    void SetFloat(std::string_view key, float value) { Set(key, PrefValue(std::in_place_index<1>, value)); }
    void SetString(std::string_view key, std::string_view value) {
        Set(key, PrefValue(std::in_place_index<2>, value));
    }

    // Any kind, for tools and stores that wrap another.
    std::optional<PrefValue> Get(std::string_view key) { return Read(key); }
    void Set(std::string_view key, PrefValue value);

    // The end of a frame: a backend that gathers the frame's writes saves
    // them now, together. Reads see every write at once either way.
    virtual void Flush() {}

    // The store game code uses. Until SetCurrent() gives one, this is a
    // process-wide in-memory store (values are then lost at exit, but game
    // code never crashes for want of a store).
    static PreferenceStore& Current();
    // Makes `store` the current one; it is not owned and must outlive its use
    // as the current store. nullptr goes back to the in-memory fallback.
    static void SetCurrent(PreferenceStore* store);

protected:
    // Backends implement these two. Read returns the stored value (any kind)
    // or nullopt when the key is missing. Write stores the value, replacing
    // whatever the key held; it reports failures through the log, since the
    // game has no way to act on them.
    virtual std::optional<PrefValue> Read(std::string_view key) = 0;
    virtual void Write(std::string_view key, PrefValue value) = 0;

private:
    // A value of another kind, read as `wanted`; warns once a key.
    void WarnOtherKind(std::string_view key, const PrefValue& stored, const char* wanted, const std::string& outcome);

    std::set<std::string, std::less<>> warned_;  // keys whose kind was warned about since their last Set
};

}  // namespace mw
