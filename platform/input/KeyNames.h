#pragma once
// Keyboard keys by name, as game code, front ends and input scripts spell
// them: "a" to "z", "0" to "9", "space", "escape", "return", "backspace",
// "tab", "delete", "up", "down", "left", "right", "f1" to "f12", "shift". Names are
// lower case and contain no spaces.
#include <string_view>

namespace mw {

constexpr int kKeyCount = 59;

// 0 to kKeyCount - 1, or -1 for a name that is not a key.
int KeyIndex(std::string_view name);
std::string_view KeyName(int index);

}  // namespace mw
