#pragma once
// The outside services start once a process; each game a test plays gets its
// own, as each `meanwhile run` would, and everything it traces comes back as text.
#include <cstdio>
#include <functional>
#include <string>

#include "frontends/host/HeadlessRun.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Attribution.h"
#include "platform/services/LocalAnalyticsService.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalPublisherAnalytics.h"
#include "platform/services/LocalReviewService.h"
#include "platform/services/MemoryEventLog.h"
#include "platform/services/PublisherAnalytics.h"
#include "platform/services/ReviewService.h"
#include "platform/services/ServicesConfig.h"

namespace mw::test {

struct FreshServices {
    LocalPublisherAnalytics publisher;
    LocalAnalyticsService analytics;
    LocalAttribution attribution;
    LocalReviewService review;
    FreshServices() {
        ServicesConfig::ResetCurrent();
        PublisherAnalytics::Set(&publisher);
        AnalyticsService::Set(&analytics);
        Attribution::Set(&attribution);
        ReviewService::Set(&review);
    }
    ~FreshServices() {
        PublisherAnalytics::Set(nullptr);
        AnalyticsService::Set(nullptr);
        Attribution::Set(nullptr);
        ReviewService::Set(nullptr);
        ServicesConfig::ResetCurrent();
    }
};

// Everything `body` traces, as text.
inline std::string Traced(const std::function<void()>& body) {
    std::FILE* out = std::tmpfile();
    MemoryEventLog events;
    {
        FreshServices services;
        RunTracer tracer(out, events);
        body();
    }
    std::rewind(out);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) text.append(buf, n);
    std::fclose(out);
    return text;
}

}  // namespace mw::test
