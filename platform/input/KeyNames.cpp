/*
 * Maps key names to indices and back through one table, by exact, case-sensitive match.
 */
#include "platform/input/KeyNames.h"

namespace mw {
namespace {

// The position is the key's index: "a" is 0, "0" is 26, "shift" is 58. Inserting a name shifts the
// index of those after it.
constexpr std::string_view kNames[kKeyCount] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "space", "escape",
    "return", "backspace", "tab", "delete", "up", "down", "left", "right", "f1", "f2", "f3", "f4", "f5", "f6",
    "f7", "f8", "f9", "f10", "f11", "f12", "shift"};

}  // namespace

int KeyIndex(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string_view KeyName(int index) { return index >= 0 && index < kKeyCount ? kNames[index] : std::string_view{}; }

}  // namespace mw
