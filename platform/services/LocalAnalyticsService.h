#pragma once
// The default analytics service backend. Design events are recorded whether
// or not Initialise was called: the game sends some (inventory loading)
// during its own start-up, and a local file has nothing to wait for.
#include "platform/services/AnalyticsService.h"

namespace mw {

class LocalAnalyticsService final : public AnalyticsService {
public:
    void Initialise() override;
    bool IsInitialised() const override { return initialised_; }
    void DesignEvent(std::string_view name, std::optional<double> value = std::nullopt) override;

private:
    bool initialised_ = false;
};

}  // namespace mw
