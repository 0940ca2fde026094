#pragma once
// The default publisher analytics backend: every event becomes a line of
// the EventLog ("level_start", "level_complete", "level_fail" with the level
// and attempt numbers; "custom" with the two flags and the caller's data).
#include "platform/services/PublisherAnalytics.h"

namespace mw {

class LocalPublisherAnalytics final : public PublisherAnalytics {
public:
    void LevelStart(int level, int attempt) override;
    void LevelComplete(int level, int attempt) override;
    void LevelFail(int level, int attempt) override;
    void CustomEvent(std::string_view name, bool isUserAcquisition, bool isCustom,
                     const EventFields& data = {}) override;
};

}  // namespace mw
