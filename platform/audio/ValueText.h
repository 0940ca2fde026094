#pragma once
// A parameter as a writer typed it, for messages: 0.25, not 0.250000.
#include <string>

namespace mw {

inline std::string ValueText(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace mw
