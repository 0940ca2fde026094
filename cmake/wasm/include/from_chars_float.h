// Forced into the sources that read numbers with std::from_chars: libc++ 14
// has no floating-point from_chars, so those calls go through strtof/strtol
// (same results for the plain decimal text the callers accept).
#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace std {
template <class T>
from_chars_result mw_from_chars(const char* first, const char* last, T& out) {
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(std::strtod(text.c_str(), &end));
    } else {
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (errno == 0 && (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                           v > static_cast<long long>(std::numeric_limits<T>::max())))
            errno = ERANGE;
        out = static_cast<T>(v);
    }
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    return {stop, errc{}};
}
}  // namespace std

#define from_chars mw_from_chars
