#pragma once
// The rules every store shares for reading a saved value: the strict text
// of a number, a value of another kind read as the same number when it
// plainly is one, and sums that stop at the edges of the 32-bit range.
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/PreferenceStore.h"

namespace mw::saved {

// "-12", "0", "2147483647": an optional minus and digits, nothing else (no
// spaces, no plus sign), inside the int range.
std::optional<int> ParseInt(std::string_view text);
// What "%.9g" writes ("0.5", "-1e+10", "inf", "nan"), and any decimal
// number in that shape; no leading space or plus sign, nothing after it.
std::optional<float> ParseFloat(std::string_view text);

// A value as text that keeps its kind: "i:42", "f:0.5" (9 digits, the
// float back exactly), "s:text". The browser keeps values so.
std::string Encode(const PrefValue& value);
// nullopt for text that is not such a value: another prefix, or a number
// not written exactly as Encode writes it ("i: 7", "i:+3", "i:1.5").
std::optional<PrefValue> Decode(std::string_view text);

// The value as an int when it plainly is one: an int, a float with no
// fraction inside the range (8.0), a text that is such a number ("8").
std::optional<int> AsInt(const PrefValue& value);
// The value as a float: a float, an int, a text that is a number.
std::optional<float> AsFloat(const PrefValue& value);
// "the float 8.5", "the whole number 3", "the text \"eight\"", for warnings.
std::string Describe(const PrefValue& value);

// a + b, stopping at INT_MIN or INT_MAX instead of overflowing.
int SaturatingAdd(int a, int b);
// The same for a sum about to be saved under `key`: a sum that would leave
// the range stays at its edge, said in a warning.
int AddToSaved(std::string_view key, int stored, int step);

}  // namespace mw::saved
