#pragma once
// The in-app review service: request a review flow, then launch it with the
// request's result. Both steps complete asynchronously, in a later frame.
// Game code reaches it through ReviewService::Get(); the default backend
// (LocalReviewService) shows no prompt and only logs what it was asked.
#include <memory>

#include "platform/services/ReviewOperation.h"

namespace mw {

class ReviewService {
public:
    ReviewService() = default;
    virtual ~ReviewService() = default;
    ReviewService(const ReviewService&) = delete;
    ReviewService& operator=(const ReviewService&) = delete;

    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;

    // Called at the start of every frame (ServicesSystem), so a backend can
    // complete what is due.
    virtual void OnFrame() {}

    // The backend game code uses: LocalReviewService until Set gives another.
    static ReviewService& Get();
    // Not owned; must outlive its use. nullptr goes back to the default.
    static void Set(ReviewService* backend);
};

}  // namespace mw
