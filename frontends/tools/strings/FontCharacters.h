#pragma once
// The characters a TrueType font draws, from its cmap (formats 4 and 12),
// so that lint can name a translation's character the page's font lacks.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Error.h"

namespace mw::tools {

Result<std::set<uint32_t>> FontCharacters(std::string_view ttf, const std::string& file);

// The code points of UTF-8 text; a broken sequence gives U+FFFD.
std::u32string CodePoints(std::string_view utf8);

}  // namespace mw::tools
