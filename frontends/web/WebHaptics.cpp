/*
 * Hands the page a typed haptic as its name and length, the options unused, and a transient one as
 * its two numbers.
 */
#include "frontends/web/WebHaptics.h"

#include <string_view>

#include "frontends/web/HostImports.h"

namespace mw::web {

void WebHaptics::DoPlay(HapticTypes type, HapticOptions) {
    std::string_view name = HapticTypeName(type);
    mw_vibrate(name.data(), static_cast<int32_t>(name.size()));
}

void WebHaptics::DoPlayTransient(float intensity, float sharpness) { mw_vibrate_transient(intensity, sharpness); }

}  // namespace mw::web
