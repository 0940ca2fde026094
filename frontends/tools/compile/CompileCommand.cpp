// meanwhile compile SCRIPT: shows what a story script compiles into, as the
// JSON documents the content loader takes, or the first error at its line.
#include <cstdio>
#include <string>

#include "frontends/tools/ToolCommands.h"
#include "platform/content/BoundedRead.h"
#include "platform/content/ContentCompiler.h"
#include "platform/content/ValueJson.h"
#include "platform/engine/Limits.h"

namespace mw::tools {

// The exit status is 2 for a wrong argument count, an unknown suffix or a file that cannot be
// read, 1 for a script that does not compile, and 0 once the documents are printed.
int CompileCommand(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: meanwhile compile SCRIPT.story\n");
        return 2;
    }
    const std::string path = argv[2];
    const ContentCompiler::Entry* compiler = nullptr;
    // The length test keeps the subtraction from wrapping when the path is shorter than the
    // suffix. With several matching entries the last one wins.
    for (const ContentCompiler::Entry& e : ContentCompiler::All())
        if (path.size() >= e.suffix.size() && path.compare(path.size() - e.suffix.size(), e.suffix.size(), e.suffix) == 0)
            compiler = &e;
    if (!compiler) {
        std::fprintf(stderr, "meanwhile: %s: not a script (a story script's name ends in .story)\n", path.c_str());
        return 2;
    }
    auto text = ReadFileBounded(path, limits::kContentFileBytes, "a story script");
    if (!text) {
        std::fprintf(stderr, "meanwhile: %s\n", text.error().ToString().c_str());
        return 2;
    }
    auto docs = compiler->compile(*text, path);
    if (!docs) {
        std::fprintf(stderr, "%s\n", docs.error().ToString().c_str());
        return 1;
    }
    // Printing starts only after the whole script compiled, so a failure leaves stdout empty.
    for (const Value& doc : *docs) std::printf("%s\n", ToJson(doc).c_str());
    return 0;
}

}  // namespace mw::tools
