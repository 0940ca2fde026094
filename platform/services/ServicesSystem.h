#pragma once
// Gives the outside services their place in the frame: at its start, the
// review service completes what is due, so callbacks and polls see it before
// any Update.
#include "platform/engine/EngineSystem.h"

namespace mw {

class ServicesSystem final : public EngineSystem {
    MW_SYSTEM(ServicesSystem)
public:
    void BeginFrame() override;
};

}  // namespace mw
