/*
 * Accepts one start and keeps a copy of its configuration, whose presence is also the started
 * flag.
 */
#include "platform/services/LocalAttribution.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/services/ServicesConfig.h"

namespace mw {

void LocalAttribution::Start(const AttributionConfig& config) {
    AttributionLogLevel level = config.EffectiveLogLevel();
    // Levels compare by their order of declaration, so Info lets warnings out and Error holds them
    // back. On a second start the level is that of the new configuration, not of the stored one.
    bool warns = level <= AttributionLogLevel::Warn;
    if (config_) {
        if (warns) Log::Warning("attribution: already started; the second start is ignored");
        return;
    }
    if (config.appToken.empty()) {
        if (warns) Log::Warning("attribution: no app token configured; not started");
        return;
    }
    config_ = config;
    // The configuration is already stored here, so a start at Warn or above counts as started but
    // logs nothing.
    if (level > AttributionLogLevel::Info) return;
    Log::Info(std::string("attribution: started (app token ") + MaskSecret(config.appToken) + ", environment " +
              AttributionEnvironmentName(config.environment) + ", log level " +
              AttributionLogLevelName(config.logLevel) +
              (config.allowSuppressLogLevel ? ", log level may be suppressed" : "") + ", background sending " +
              (config.sendInBackground ? "on" : "off") + ")");
}

}  // namespace mw
