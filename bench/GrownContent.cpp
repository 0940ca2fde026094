/*
 * Builds enlarged copies of the game's content in the scratch folder; the source content is only
 * read. CopyWithLevels copies the folder and puts the new ids into the scene's level list, then
 * the caller writes one script for each id into that copy. The id has to agree in three places:
 * the list, the script's level line and the script's file name.
 */
#include "bench/GrownContent.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/BenchSupport.h"

namespace mw::bench {
namespace {

namespace fs = std::filesystem;

// A failed open leaves the stream in a failed state, so one check after reading is enough. An
// empty file passes and gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    if (!in) Die("cannot read " + p.string());
    return s.str();
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not matched again. The searched text must not be empty.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A copy of the content with `ids` first in the scene's list of levels.
fs::path CopyWithLevels(const std::string& name, const std::vector<std::string>& ids) {
    const fs::path from = SourceDir() + "/content";
    const fs::path to = ScratchPath(name);
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec) Die("cannot copy the content to " + to.string() + ": " + ec.message());
    std::string list;
    // Each id ends with a comma because the list's existing first entry follows directly.
    for (const std::string& id : ids) list += "\"" + id + "\", ";
    std::string scene = ReadText(from / "scene.json");
    // Matched as plain text, so the spacing in scene.json has to be exactly this.
    const std::string key = "\"rootLevels\": [";
    const size_t at = scene.find(key);
    if (at == std::string::npos) Die("no rootLevels in the scene");
    scene.insert(at + key.size(), list);
    std::ofstream(to / "scene.json") << scene;
    return to;
}

}  // namespace

std::string LineText(int i, int lines) { return "Line " + std::to_string(i + 1) + " of " + std::to_string(lines) + "."; }

std::string ContentWithLines(int lines) {
    const fs::path to = CopyWithLevels("content-" + std::to_string(lines) + "-lines", {"level_lines"});
    std::string script = "level level_lines \"Lines\"\nbackground DIRTY_ROOM\nhero Vinnie\n\nstate Lines\nstart HOBO\n";
    for (int i = 0; i < lines; ++i) script += "Vinnie: " + LineText(i, lines) + "\n";
    script += "win\n";
    std::ofstream(to / "scripts/level_lines.story") << script;
    return to.string();
}

std::string ContentWithLevels(int levels) {
    const fs::path from = SourceDir() + "/content/scripts";
    std::vector<std::string> ids;
    std::vector<std::pair<std::string, std::string>> scripts;
    for (int i = 0; i < levels; ++i) {
        // Cycles through level_01 to level_08: i = 9 gives 9 % 8 + 1 = 2, so level_02 under the id
        // copy9_level_02.
        const std::string original = "level_0" + std::to_string(i % 8 + 1);
        std::string id = "copy" + std::to_string(i) + "_" + original;
        std::string script = ReadText(from / (original + ".story"));
        // The trailing space keeps a longer id with the same beginning from matching. Other
        // mentions of the old id are left as they are.
        Replace(script, "level " + original + " ", "level " + id + " ");
        ids.push_back(id);
        scripts.emplace_back(id, std::move(script));
    }
    const fs::path to = CopyWithLevels("content-" + std::to_string(levels) + "-levels", ids);
    for (const auto& [id, script] : scripts) std::ofstream(to / "scripts" / (id + ".story")) << script;
    return to.string();
}

}  // namespace mw::bench
