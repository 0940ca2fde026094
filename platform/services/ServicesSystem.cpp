/*
 * Passes the start of each frame to the current review backend.
 */
#include "platform/services/ServicesSystem.h"

#include "platform/services/ReviewService.h"

namespace mw {

MW_DEFINE_SYSTEM(ServicesSystem, 90)

void ServicesSystem::BeginFrame() { ReviewService::Get().OnFrame(); }

}  // namespace mw
