#pragma once
// The default attribution backend: sends nothing, logs (info lines, token
// masked) what it was started with, at the configuration's log level.
#include <optional>

#include "platform/services/Attribution.h"

namespace mw {

class LocalAttribution final : public Attribution {
public:
    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override { return config_.has_value(); }
    // The configuration it was started with, if it started.
    const std::optional<AttributionConfig>& config() const { return config_; }

private:
    std::optional<AttributionConfig> config_;
};

}  // namespace mw
