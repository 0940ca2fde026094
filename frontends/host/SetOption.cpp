/*
 * Splits a command-line KEY=VALUE at its first '=' and gives the value a type by trying, in turn,
 * a quoted string, a whole number and a float, with plain text as the last resort.
 */
#include "frontends/host/SetOption.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace mw {

Result<std::pair<std::string, PrefValue>> ParseSetOption(const std::string& text) {
    // Later '=' signs belong to the value: "a=b=c" gives the key a and the value b=c.
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return Fail("--set takes KEY=VALUE (for example CurrentLevel=3), not '" + text + "'");
    std::string key = text.substr(0, eq), value = text.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return std::pair<std::string, PrefValue>(std::move(key), PrefValue(std::in_place_index<2>, value.substr(1, value.size() - 2)));
    // Hexadecimal and the like stay text: numbers are written as a person writes them.
    if (!value.empty() && value.find_first_of("xXpP") == std::string::npos) {
        errno = 0;
        char* end = nullptr;
        const long long whole = std::strtoll(value.c_str(), &end, 10);
        // The parse must use up the whole text: "3" does, while "3.5" stops at the dot and goes on
        // to the float parse.
        if (*end == '\0') {
            // 3000000000 is refused here rather than passed on to become a float.
            if (errno || whole < INT_MIN || whole > INT_MAX)
                return Fail("--set " + key + ": " + value + " is out of the range of a saved whole number");
            return std::pair<std::string, PrefValue>(std::move(key), PrefValue(std::in_place_index<0>, static_cast<int>(whole)));
        }
        errno = 0;
        const double number = std::strtod(value.c_str(), &end);
        // Words strtod accepts, such as inf and nan, and overflows such as 1e999 stay text.
        if (*end == '\0' && !errno && std::isfinite(number))
            return std::pair<std::string, PrefValue>(std::move(key), PrefValue(std::in_place_index<1>, static_cast<float>(number)));
    }
    return std::pair<std::string, PrefValue>(std::move(key), PrefValue(std::in_place_index<2>, std::move(value)));
}

}  // namespace mw
