#pragma once
// Every string of the content a player sees, with a stable id, its place and
// what a translator needs to know about it, in story order. An id is
// "<scope>/<kind>/<hash>": the level's template id, "hub", "ui" or "items";
// line, option, hint, name, item or label; and the first 8 hex digits of the
// 64-bit FNV-1a of the source (for a line: speaker, 0x1F, text), so it stays
// when the string moves and changes only when its own text does.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FileSource.h"
#include "platform/engine/Error.h"

namespace mw::tools {

struct StoryString {
    std::string id;
    std::string scope, kind;
    std::string source;                 // the English text, as the game shows it
    std::vector<std::string> places;    // "content/scripts/level_01.story:23", "content/ui/a.json:/objects/0/text"
    std::vector<std::string> comments;  // for translators
    std::string file;                   // of the first place
    int line = 0;                       // of the first place in a script, else 0
};

uint64_t Fnv1a64(std::string_view bytes);
std::string StringId(const std::string& scope, const std::string& kind, std::string_view hashed);

// From the scripts and JSON files under `root`; the first file that does not
// read stops it, with its file and place.
Result<std::vector<StoryString>> CollectStrings(const FileSource& files, const std::string& root);

}  // namespace mw::tools
