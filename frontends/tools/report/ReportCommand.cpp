#include <cstdio>

#include "frontends/tools/ToolCommands.h"

namespace mw::tools {

int ReportCommand(int, char**) {
    std::fputs("meanwhile: report is not built yet\n", stderr);
    return 2;
}

}  // namespace mw::tools
