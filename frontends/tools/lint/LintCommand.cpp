#include <cstdio>

#include "frontends/tools/ToolCommands.h"

namespace mw::tools {

int LintCommand(int, char**) {
    std::fputs("meanwhile: lint is not built yet\n", stderr);
    return 2;
}

}  // namespace mw::tools
