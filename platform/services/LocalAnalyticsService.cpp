/*
 * Turns design events into AnalyticsEvent records for the current EventLog, while Initialise only
 * sets a flag and logs once.
 */
#include "platform/services/LocalAnalyticsService.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/services/EventLog.h"

namespace mw {

void LocalAnalyticsService::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    Log::Info("analytics service: initialised");
}

void LocalAnalyticsService::DesignEvent(std::string_view name, std::optional<double> value) {
    AnalyticsEvent e;
    e.kind = "design";
    e.name = std::string(name);
    // Without a value the fields stay empty, which keeps "no value" distinct from 0.
    if (value) e.fields = {{"value", *value}};
    EventLog::Get().Write(e);
}

}  // namespace mw
