#pragma once
// The analytics service package: initialise, then design events by name
// (optionally with a value). Game code reaches it through
// AnalyticsService::Get(); the default backend (LocalAnalyticsService)
// writes "design" lines to the EventLog.
#include <optional>
#include <string_view>

namespace mw {

class AnalyticsService {
public:
    AnalyticsService() = default;
    virtual ~AnalyticsService() = default;
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Later calls do nothing.
    virtual void Initialise() = 0;
    virtual bool IsInitialised() const = 0;
    virtual void DesignEvent(std::string_view name, std::optional<double> value = std::nullopt) = 0;

    // The backend game code uses: LocalAnalyticsService until Set gives another.
    static AnalyticsService& Get();
    // Not owned; must outlive its use. nullptr goes back to the default.
    static void Set(AnalyticsService* backend);
};

}  // namespace mw
