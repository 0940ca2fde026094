// The input script parser (platform/input/InputScript): any bytes give a
// script or an error naming a line, never a crash or a runaway loop. The
// corpus holds a big script, so long inputs are fuzzed too.
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = mw::ParseInputScript(text, "fuzz.txt");
    if (!script) {
        MW_FUZZ_CHECK(script.error().file == "fuzz.txt");
        MW_FUZZ_CHECK(script.error().where.rfind("line ", 0) == 0);
        return 0;
    }
    int previous = 0;
    for (const mw::ScriptCommand& c : script->commands) {
        MW_FUZZ_CHECK(c.frame >= 1 && c.frame <= mw::InputScript::kMaxFrame);
        MW_FUZZ_CHECK(c.frame >= previous);  // sorted by frame
        MW_FUZZ_CHECK(c.finger >= 0 && c.finger <= mw::InputScript::kMaxFinger);
        MW_FUZZ_CHECK(c.from.x >= 0 && c.from.x <= mw::InputScript::kReferenceWidth);
        MW_FUZZ_CHECK(c.from.y >= 0 && c.from.y <= mw::InputScript::kReferenceHeight);
        previous = c.frame;
    }
    return 0;
}
