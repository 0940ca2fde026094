/*
 * Defines the AttributionHost component through the engine's macro, with an empty body.
 */
#include "platform/services/AttributionHost.h"

namespace mw {

MW_DEFINE_COMPONENT(AttributionHost) {}

}  // namespace mw
