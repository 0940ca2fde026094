#pragma once
// The known name a misspelt one most likely meant, for load errors.
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// The known name closest to `name` (case and a few typos apart), or "" when
// none is close enough to be meant.
std::string NearMiss(std::string_view name, const std::vector<std::string>& known);

// "; did you mean 'X'?" or "".
std::string DidYouMean(std::string_view name, const std::vector<std::string>& known);

}  // namespace mw
