/*
 * Get hands out the backend given to Set, or else a LocalAnalyticsService built on the first Get
 * call.
 */
#include "platform/services/AnalyticsService.h"

#include "platform/services/LocalAnalyticsService.h"

namespace mw {
namespace {
AnalyticsService* g_backend = nullptr;
}  // namespace

AnalyticsService& AnalyticsService::Get() {
    static LocalAnalyticsService fallback;
    return g_backend ? *g_backend : fallback;
}

void AnalyticsService::Set(AnalyticsService* backend) { g_backend = backend; }

}  // namespace mw
