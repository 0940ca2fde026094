// The headless run script parser (frontends/host/RunScript): any bytes give
// steps or an error naming the file and line, never a crash, and the steps
// it gives play for at most the run limit. The corpus holds big scripts, so
// the size and time limits are reached too.
#include <cmath>
#include <string>
#include <string_view>

#include "frontends/host/RunScript.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Limits.h"
#include "platform/input/KeyNames.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto steps = mw::ParseRunScript(text, "fuzz.txt");
    if (!steps) {
        MW_FUZZ_CHECK(steps.error().file == "fuzz.txt");
        MW_FUZZ_CHECK(steps.error().where.rfind("line ", 0) == 0);
        return 0;
    }
    double total = 0;
    for (const mw::RunStep& s : *steps) {
        // Bounded, finite time: a run can neither stall nor last for ever.
        MW_FUZZ_CHECK(std::isfinite(s.seconds) && s.seconds >= 0 && s.seconds <= 86400);
        for (float v : {s.x1, s.y1, s.x2, s.y2}) MW_FUZZ_CHECK(std::isfinite(v));
        MW_FUZZ_CHECK(s.line >= 1);
        if (s.kind == mw::RunStep::Kind::Key) MW_FUZZ_CHECK(mw::KeyIndex(s.name) >= 0);
        total += s.seconds + s.frames / 60.0;
    }
    MW_FUZZ_CHECK(total <= mw::limits::kRunSeconds + 1);
    return 0;
}
