#pragma once
// `meanwhile strings export|import`: the language files under
// CONTENT/strings/<lang>.po brought up to date with the content, and a
// translator's file taken back in. Nothing is written when anything fails.
#include <string>
#include <vector>

#include "frontends/tools/strings/PoMerge.h"
#include "platform/engine/Error.h"

namespace mw::tools {

// CONTENT/strings/<language>.po
std::string LanguageFile(const std::string& content, const std::string& language);

// Reads the language's file if there is one (a broken one fails, untouched).
Result<PoFile> ReadLanguageFile(const std::string& path, bool& exists);

Result<PoCounts> ExportStrings(const std::string& content, const std::string& language);

struct ImportOutcome {
    std::string language;
    std::string target;
    PoCounts counts;
    std::vector<Error> warnings;
};
Result<ImportOutcome> ImportStrings(const std::string& poFile, const std::string& content);

}  // namespace mw::tools
