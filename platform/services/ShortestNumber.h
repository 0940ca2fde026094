#pragma once
// The shortest text that reads back as the same double, byte for byte what
// std::to_chars(first, last, double) writes: fixed or scientific, whichever is
// shorter (fixed on a tie), "1e+21", "1.5e-07", "-0", "inf", "nan" (libc++
// writes a signalling NaN as "nan(snan)"; the events file writes no NaN).
// Built on snprintf and strtod only: libc++'s to_chars links about 115 KB of
// tables into the browser build.
#include <string>

namespace mw {

std::string ShortestNumber(double d);

}  // namespace mw
