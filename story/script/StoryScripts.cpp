// Level scripts (*.story) compile into content when the folder loads.
#include "platform/content/ContentCompiler.h"
#include "story/script/ScriptEmitter.h"
#include "story/script/ScriptParser.h"

namespace mw::script {
namespace {

Result<std::vector<Value>> CompileStory(std::string_view text, const std::string& path) {
    auto level = ParseLevelScript(text, path);
    if (!level) return level.error();
    return EmitLevel(*level);
}

const bool registered = ContentCompiler::Register(".story", &CompileStory);

}  // namespace
}  // namespace mw::script
