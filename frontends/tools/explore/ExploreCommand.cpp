#include <cstdio>

#include "frontends/tools/ToolCommands.h"

namespace mw::tools {

int ExploreCommand(int, char**) {
    std::fputs("meanwhile: explore is not built yet\n", stderr);
    return 2;
}

}  // namespace mw::tools
