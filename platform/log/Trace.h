#pragma once
// A structured record of what the game did (lines shown, options offered,
// levels loaded, ...), for the headless runner and tests. Costs one branch
// when nobody listens.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"  // Color

namespace mw {

using TraceValue = std::variant<bool, int64_t, double, std::string, std::vector<std::string>>;
using TraceFields = std::vector<std::pair<std::string, TraceValue>>;

class Trace {
public:
    using Sink = std::function<void(std::string_view kind, const TraceFields& fields)>;

    static bool Enabled();
    static void Emit(std::string_view kind, const TraceFields& fields);
    // An empty sink stops tracing.
    static void SetSink(Sink sink);

    // JSON for one value and a whole record (the runner's line format).
    static std::string ToJson(const TraceValue& v);
    static std::string EscapeJson(std::string_view s);
    // A colour as "#rrggbbaa".
    static std::string ColorHex(Color c);
};

}  // namespace mw
