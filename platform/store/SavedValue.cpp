/*
 * Turns saved preference values into tagged text and back, and reads a value of one kind as
 * another when the number allows it. Number text passes a strict shape check before the C library
 * converts it, because strtod and strtof alone would skip leading spaces and stop quietly at
 * trailing text. Text that does not fit comes back as nullopt, so the caller picks the fallback.
 * The functions share no state; AddToSaved also logs when a sum is cut.
 */
#include "platform/store/SavedValue.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/log/Log.h"

namespace mw::saved {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Digits from `at`; how many.
size_t Digits(std::string_view t, size_t at) {
    size_t n = 0;
    while (at + n < t.size() && Digit(t[at + n])) ++n;
    return n;
}

// A decimal number in the shape "%.9g" writes (also "inf", "nan").
bool NumberShape(std::string_view text) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::string_view body = text.substr(at);
    if (body == "inf" || body == "nan") return true;
    // Digits may be missing on one side of the point but not on both: ".5" and "5." pass, "." and
    // "-" fail. For "-1e+10", at moves from 1 to 2 past the digit, then past the e, the sign and
    // two exponent digits to 6, the full length.
    const size_t whole = Digits(text, at);
    at += whole;
    size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = Digits(text, at + 1);
        at += 1 + fraction;
    }
    if (whole + fraction == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const size_t sign = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 1 : 0;
        const size_t exponent = Digits(text, at + 1 + sign);
        if (exponent == 0) return false;
        at += 1 + sign + exponent;
    }
    return at == text.size();
}

std::optional<double> ParseNumber(std::string_view text) {
    if (!NumberShape(text)) return std::nullopt;
    const std::string copy(text);  // strtod needs the end of the text marked
    return std::strtod(copy.c_str(), nullptr);
}

// The range test keeps the callers' cast to int defined, and a double holds both limits exactly.
// NaN and the infinities fail at isfinite.
bool IsWhole(double d) { return std::isfinite(d) && d == std::trunc(d) && d >= INT_MIN && d <= INT_MAX; }

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    if (text.empty() || !(Digit(text[0]) || (text[0] == '-' && text.size() > 1 && Digit(text[1]))))
        return std::nullopt;
    int v = 0;
    // 2147483648 is reported through ec as out of range. "1.5" parses as 1 without an error and is
    // refused because end stops at the point.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A number too large for a float, such as "1e40", has a valid shape and comes back as infinity.
std::optional<float> ParseFloat(std::string_view text) {
    if (!NumberShape(text)) return std::nullopt;
    const std::string copy(text);
    return std::strtof(copy.c_str(), nullptr);  // rounded once, straight to a float
}

std::string Encode(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char text[32];
        std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));
        return text;
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<PrefValue> Decode(std::string_view text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string_view body = text.substr(2);
    // The index names the variant's member directly: 0 int, 1 float, 2 string, so PrefValue must
    // keep that order. An empty body is a valid empty text after "s:" but no number after "i:" or
    // "f:".
    switch (text[0]) {
        case 'i':
            if (std::optional<int> v = ParseInt(body)) return PrefValue(std::in_place_index<0>, *v);
            return std::nullopt;
        case 'f':
            if (std::optional<float> v = ParseFloat(body)) return PrefValue(std::in_place_index<1>, *v);
            return std::nullopt;
        case 's': return PrefValue(std::in_place_index<2>, std::string(body));
        default: return std::nullopt;
    }
}

std::optional<int> AsInt(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) {
        if (IsWhole(*f)) return static_cast<int>(*f);
        return std::nullopt;
    }
    const std::string& text = std::get<std::string>(value);
    // Plain digits end here; the second try takes "8.0" or "1e3" (1000). It goes through double
    // because a float would turn 16777217 into 16777216.
    if (std::optional<int> i = ParseInt(text)) return i;
    if (std::optional<double> d = ParseNumber(text); d && IsWhole(*d)) return static_cast<int>(*d);
    return std::nullopt;
}

std::optional<float> AsFloat(const PrefValue& value) {
    if (const float* f = std::get_if<float>(&value)) return *f;
    if (const int* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    return ParseFloat(std::get<std::string>(value));
}

std::string Describe(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "the whole number " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char text[48];
        std::snprintf(text, sizeof text, "the float %.9g", static_cast<double>(*f));
        return text;
    }
    // A long text would swamp the line; its start says enough.
    constexpr size_t kShown = 40;
    const std::string& s = std::get<std::string>(value);
    std::string shown;
    for (size_t i = 0; i < s.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Control bytes become escapes such as \x0a, so a line break in a saved text cannot split
        // the warning. The limit counts source bytes, not the longer escapes.
        if (c < 0x20 || c == 0x7f) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            shown += esc;
        } else {
            shown += s[i];
        }
    }
    return "the text \"" + shown + (s.size() > kShown ? "...\" (" + std::to_string(s.size()) + " bytes)" : "\"");
}

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which edge
    // was passed.
    return b > 0 ? INT_MAX : INT_MIN;
}

int AddToSaved(std::string_view key, int stored, int step) {
    const int sum = SaturatingAdd(stored, step);
    // The 64-bit sum differs only when the result was cut: 2147483640 + 10 gives 2147483650
    // against 2147483647. The step is negated in 64 bits too, as -INT_MIN does not fit an int.
    if (static_cast<long long>(sum) != static_cast<long long>(stored) + step)
        Log::Warning("saved value '" + std::string(key) + "': " + std::to_string(stored) + (step < 0 ? " - " : " + ") +
                     std::to_string(step < 0 ? -static_cast<long long>(step) : step) +
                     " is past the range of a whole number; it stays at " + std::to_string(sum));
    return sum;
}

}  // namespace mw::saved
