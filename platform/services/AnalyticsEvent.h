#pragma once
// One analytics event as both analytics backends record it, and its JSON
// line in the events file:
//   {"time":"2025-01-31T12:00:00.250Z","frame":42,"kind":"custom","name":"005_2_Run",
//    "fields":{"isUserAcquisition":false,"isCustom":false}}
// "time" is the wall clock (UTC), "frame" the engine's frame count.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace mw {

// A field value. Spelled out (not a bare variant) so that a string literal
// stays a string instead of turning into a bool.
class EventValue {
public:
    EventValue(bool b) : v_(b) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    EventValue(I i) : v_(static_cast<int64_t>(i)) {}
    EventValue(double d) : v_(d) {}
    EventValue(float f) : v_(static_cast<double>(f)) {}
    EventValue(std::string s) : v_(std::move(s)) {}
    EventValue(std::string_view s) : v_(std::string(s)) {}
    EventValue(const char* s) : v_(std::string(s ? s : "")) {}

    const std::variant<bool, int64_t, double, std::string>& get() const { return v_; }

private:
    std::variant<bool, int64_t, double, std::string> v_;
};

using EventFields = std::vector<std::pair<std::string, EventValue>>;

struct AnalyticsEvent {
    std::string kind;  // level_start, level_complete, level_fail, custom, design
    std::string name;
    EventFields fields;
    // A caller's own fields, written as "data" inside "fields" so that they
    // can never clash with the backend's own.
    EventFields data;
};

// The event as one line of JSON (no newline). `time` is an ISO-8601 UTC stamp.
std::string ToJsonLine(const AnalyticsEvent& event, std::string_view time, uint64_t frame);

// `s` as a JSON string literal, quotes included. Invalid UTF-8 becomes U+FFFD
// so the line always parses.
std::string JsonQuote(std::string_view s);

// The wall clock now, "YYYY-MM-DDThh:mm:ss.mmmZ".
std::string UtcTimestamp();

}  // namespace mw
