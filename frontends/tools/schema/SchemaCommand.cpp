#include <cstdio>

#include "frontends/tools/ToolCommands.h"

namespace mw::tools {

int SchemaCommand(int, char**) {
    std::fputs("meanwhile: schema is not built yet\n", stderr);
    return 2;
}

}  // namespace mw::tools
