#pragma once
// The attribution SDK's own component, on the scene object the game makes
// for the SDK before starting it. The local backend needs nothing from it;
// a device backend hangs its pause and resume hooks here.
#include "platform/engine/Component.h"

namespace mw {

class AttributionHost : public Component {
    MW_COMPONENT(AttributionHost, Component)
};

}  // namespace mw
