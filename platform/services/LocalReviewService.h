#pragma once
// The default review backend: each step completes a few frames (or a
// scripted number of seconds) after it was asked, never in the same frame.
// Tests can make requests or launches fail.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/services/ReviewService.h"

namespace mw {

class LocalReviewService final : public ReviewService {
public:
    static constexpr int kDefaultDelayFrames = 2;

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
    void OnFrame() override;

    // Steps asked from now on complete this many frames later (at least 1).
    void SetDelayFrames(int frames);
    // ... or once this many seconds of real time have passed (and at least a
    // frame); 0 goes back to counting frames.
    void SetDelaySeconds(float seconds);
    // Requests (launches) asked from now on fail with this error;
    // ReviewError::None makes them succeed again.
    void SetRequestError(ReviewError error) { requestError_ = error; }
    void SetLaunchError(ReviewError error) { launchError_ = error; }

    size_t pending() const { return pending_.size(); }

private:
    struct Pending {
        std::shared_ptr<ReviewOperation> op;
        bool isRequest;
        ReviewError error;
        uint64_t askedFrame;
        uint64_t dueFrame;
        double dueTime;
    };
    std::shared_ptr<ReviewOperation> Schedule(bool isRequest, ReviewError error);

    std::vector<Pending> pending_;
    int delayFrames_ = kDefaultDelayFrames;
    float delaySeconds_ = 0;
    ReviewError requestError_ = ReviewError::None;
    ReviewError launchError_ = ReviewError::None;
    uint64_t nextInfo_ = 1;
};

}  // namespace mw
