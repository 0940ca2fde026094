/*
 * Puts the typed getters and the warnings about mismatched kinds on top of a backend's Read and
 * Write. A getter tries the exact kind first, then, for numbers, a conversion that keeps the
 * value, and last the caller's default. Reading never rewrites the stored value, so a mismatch
 * lasts until Set replaces it.
 */
#include "platform/store/PreferenceStore.h"

#include <cstdio>

#include "platform/log/Log.h"
#include "platform/store/SavedValue.h"

namespace mw {

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    std::optional<PrefValue> v = Read(key);
    if (!v) return defaultValue;
    if (const int* p = std::get_if<int>(&*v)) return *p;
    // A value of another kind is never a silent reset to the default.
    if (std::optional<int> same = saved::AsInt(*v)) {
        WarnOtherKind(key, *v, "a whole number", "read as " + std::to_string(*same));
        return *same;
    }
    WarnOtherKind(key, *v, "a whole number", "read as the default " + std::to_string(defaultValue));
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    std::optional<PrefValue> v = Read(key);
    if (!v) return defaultValue;
    if (const float* p = std::get_if<float>(&*v)) return *p;
    char text[32];
    if (std::optional<float> same = saved::AsFloat(*v)) {
        // Nine significant digits are enough to tell any two floats apart, so the warning shows
        // exactly which value was used.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*same));
        WarnOtherKind(key, *v, "a float", std::string("read as ") + text);
        return *same;
    }
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(defaultValue));
    WarnOtherKind(key, *v, "a float", std::string("read as the default ") + text);
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<PrefValue> v = Read(key);
    if (!v) return std::string(defaultValue);
    // Read returned a copy of its own, so the text can be moved out without touching the store.
    // Numbers are not turned into text: an int 8 read here gives the default.
    if (std::string* p = std::get_if<std::string>(&*v)) return std::move(*p);
    WarnOtherKind(key, *v, "a text", "read as the default \"" + std::string(defaultValue) + "\"");
    return std::string(defaultValue);
}

void PreferenceStore::Set(std::string_view key, PrefValue value) {
    // A new value starts afresh: if it is again read as another kind, that is warned about once
    // more.
    if (!warned_.empty())
        if (auto it = warned_.find(key); it != warned_.end()) warned_.erase(it);
    Write(key, std::move(value));
}

void PreferenceStore::WarnOtherKind(std::string_view key, const PrefValue& stored, const char* wanted,
                                    const std::string& outcome) {
    if (warned_.find(key) != warned_.end()) return;
    warned_.emplace(key);
    Log::Warning("saved value '" + std::string(key) + "' is " + saved::Describe(stored) + ", not " + wanted + "; " +
                 outcome);
}

}  // namespace mw
