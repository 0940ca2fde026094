#pragma once
// The attribution SDK: started once with its configuration. Game code
// reaches it through Attribution::Get(); the default backend
// (LocalAttribution) only logs what it was asked. The SDK's scene object
// carries an AttributionHost component.
#include "platform/services/AttributionConfig.h"

namespace mw {

class Attribution {
public:
    Attribution() = default;
    virtual ~Attribution() = default;
    Attribution(const Attribution&) = delete;
    Attribution& operator=(const Attribution&) = delete;

    // Starting again, or without an app token, is refused with a warning.
    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;

    // The backend game code uses: LocalAttribution until Set gives another.
    static Attribution& Get();
    // Not owned; must outlive its use. nullptr goes back to the default.
    static void Set(Attribution* backend);
};

}  // namespace mw
