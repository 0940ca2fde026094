/*
 * Holds the attribution backend that Get returns, and turns the environments and log levels into
 * the lower-case words used in log lines.
 */
#include "platform/services/Attribution.h"

#include "platform/services/LocalAttribution.h"

namespace mw {
namespace {
Attribution* g_backend = nullptr;
}  // namespace

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* AttributionLogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose: return "verbose";
        case AttributionLogLevel::Debug: return "debug";
        case AttributionLogLevel::Info: return "info";
        case AttributionLogLevel::Warn: return "warn";
        case AttributionLogLevel::Error: return "error";
        case AttributionLogLevel::Assert: return "assert";
        case AttributionLogLevel::Suppress: return "suppress";
    }
    // Reached only by a value outside the named levels, such as a cast integer. The switch has no
    // default, so a compiler can warn when a new level lacks its case.
    return "info";
}

Attribution& Attribution::Get() {
    static LocalAttribution fallback;
    return g_backend ? *g_backend : fallback;
}

void Attribution::Set(Attribution* backend) { g_backend = backend; }

}  // namespace mw
