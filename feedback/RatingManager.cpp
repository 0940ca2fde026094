#include "feedback/RatingManager.h"

#include <memory>

#include "platform/services/ReviewOperation.h"
#include "platform/services/ReviewService.h"

namespace mw {

MW_DEFINE_COMPONENT(RatingManager) {}

void RatingManager::Awake() {
    Instance = this;
    _reviewManager = &ReviewService::Get();
}

void RatingManager::ShowRatingManager() { StartCoroutine(RequestReviewInfo()); }

Routine RatingManager::RequestReviewInfo() {
    ReviewService* review = _reviewManager;
    std::shared_ptr<ReviewOperation> request = review->RequestReviewFlow();
    co_await UntilDone(request);
    // A failed request just shows no prompt.
    if (!request || request->error() != ReviewError::None) co_return;
    // The launch's outcome is the service's affair.
    std::shared_ptr<ReviewOperation> launch = review->LaunchReviewFlow(request->GetResult());
    co_await UntilDone(launch);
}

}  // namespace mw
