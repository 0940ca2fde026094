/*
 * Keeps the registered compilers in one list, created on first use so that Register also works
 * from another file's static initializer.
 */
#include "platform/content/ContentCompiler.h"

namespace mw {

static std::vector<ContentCompiler::Entry>& Entries() {
    static std::vector<ContentCompiler::Entry> entries;
    return entries;
}

bool ContentCompiler::Register(std::string suffix, Compile compile) {
    Entries().push_back({std::move(suffix), compile});
    return true;
}

const std::vector<ContentCompiler::Entry>& ContentCompiler::All() { return Entries(); }

}  // namespace mw
