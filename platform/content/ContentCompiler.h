#pragma once
// Content written in a form other than JSON (the story scripts) is compiled,
// when the folder loads, into the same documents a JSON file holds. The game
// registers a compiler per file suffix; the loader stays free of the game.
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Value.h"
#include "platform/engine/Error.h"

namespace mw {

class ContentCompiler {
public:
    // `path` is for messages; every node of the result carries the place in
    // the source it came from, so later checks point at the writer's line.
    using Compile = Result<std::vector<Value>> (*)(std::string_view text, const std::string& path);

    struct Entry {
        std::string suffix;
        Compile compile;
    };

    static bool Register(std::string suffix, Compile compile);
    static const std::vector<Entry>& All();
};

}  // namespace mw
