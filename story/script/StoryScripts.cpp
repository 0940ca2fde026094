// Level scripts (*.story) compile into content when the folder loads.
#include <optional>

#include "platform/content/ContentCompiler.h"
#include "story/script/HubScript.h"
#include "story/script/SceneEmitter.h"
#include "story/script/ScriptEmitter.h"
#include "story/script/ScriptParser.h"

namespace mw::script {
namespace {

Result<std::vector<Value>> CompileStory(std::string_view text, const std::string& path) {
    if (IsHubScript(text)) return CompileHubScript(text, path);
    auto level = ParseLevelScript(text, path);
    if (!level) return level.error();
    // The scene first: EmitLevel takes the records it builds from the script.
    std::optional<Value> scene;
    if (!level->sceneInJson) {
        auto built = EmitScene(*level);
        if (!built) return built.error();
        scene = std::move(*built);
    }
    auto docs = EmitLevel(*level);
    if (!docs) return docs;
    if (scene) docs->push_back(std::move(*scene));
    return docs;
}

const bool registered = ContentCompiler::Register(".story", &CompileStory);

}  // namespace
}  // namespace mw::script
