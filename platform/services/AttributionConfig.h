#pragma once
// What the attribution SDK is started with. The app token is a secret of
// the game's configuration (ServicesConfig): never log it unmasked.
#include <string>
#include <utility>

namespace mw {

enum class AttributionEnvironment { Sandbox, Production };

// Most verbose first. Suppress silences the SDK, but only in a configuration
// made with allowSuppressLogLevel; otherwise it counts as Info.
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

const char* AttributionEnvironmentName(AttributionEnvironment environment);
const char* AttributionLogLevelName(AttributionLogLevel level);

struct AttributionConfig {
    AttributionConfig() = default;
    AttributionConfig(std::string token, AttributionEnvironment env, bool allowSuppress = false)
        : appToken(std::move(token)), environment(env), allowSuppressLogLevel(allowSuppress) {}

    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;

    // The level the SDK logs at, Suppress resolved.
    AttributionLogLevel EffectiveLogLevel() const {
        if (logLevel == AttributionLogLevel::Suppress && !allowSuppressLogLevel) return AttributionLogLevel::Info;
        return logLevel;
    }
};

}  // namespace mw
