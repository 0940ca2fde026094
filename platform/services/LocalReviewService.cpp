/*
 * Imitates a review flow by queueing each step and completing it from a later OnFrame. The caller
 * gets the shared operation at once, while its outcome is fixed at the moment of asking. A
 * successful request yields a numbered ReviewInfo, and LaunchReviewFlow checks the info it is
 * given before choosing the outcome of the launch.
 */
#include "platform/services/LocalReviewService.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mw {

void LocalReviewService::SetDelayFrames(int frames) { delayFrames_ = frames < 1 ? 1 : frames; }

// Written as a "greater than" test so that NaN, like a negative number, becomes 0 and frames are
// counted instead.
void LocalReviewService::SetDelaySeconds(float seconds) { delaySeconds_ = seconds > 0 ? seconds : 0; }

std::shared_ptr<ReviewOperation> LocalReviewService::RequestReviewFlow() {
    Log::Info("review: review flow requested");
    return Schedule(true, requestError_);
}

std::shared_ptr<ReviewOperation> LocalReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    if (!info.valid()) {
        Log::Info("review: launch asked without the info of a successful request");
        // The refusal is queued too, so it completes from OnFrame like the other outcomes and not
        // inside this call.
        return Schedule(false, ReviewError::InvalidRequest);
    }
    Log::Info("review: review flow launched");
    return Schedule(false, launchError_);
}

std::shared_ptr<ReviewOperation> LocalReviewService::Schedule(bool isRequest, ReviewError error) {
    auto op = std::make_shared<ReviewOperation>();
    uint64_t now = Time::frameCount();
    // A dueTime of 0 marks an entry that counts frames. Asked at frame 10 with the default delay
    // of 2, it is due at frame 12.
    pending_.push_back(Pending{op, isRequest, error, now, now + static_cast<uint64_t>(delayFrames_),
                               delaySeconds_ > 0 ? Time::unscaledTime() + delaySeconds_ : 0.0});
    return op;
}

void LocalReviewService::OnFrame() {
    uint64_t frame = Time::frameCount();
    double time = Time::unscaledTime();
    // Take the due ones out first: a callback may ask for the next step.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A timed entry also waits for a new frame, however short its delay. The small tolerance
        // keeps rounding from holding it back one frame more.
        bool ready = it->dueTime > 0 ? (frame > it->askedFrame && time + 1e-6 >= it->dueTime) : frame >= it->dueFrame;
        if (ready) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        const char* step = p.isRequest ? "request" : "launch";
        if (p.error == ReviewError::None) {
            Log::Info(std::string("review: review flow ") + step + " completed" +
                      (p.isRequest ? "" : " (no prompt is shown on this machine)"));
            // Only successful requests use up a number, starting at 1; a completed launch carries
            // a default ReviewInfo.
            p.op->Complete(ReviewError::None, p.isRequest ? ReviewInfo{nextInfo_++} : ReviewInfo{});
        } else {
            Log::Info(std::string("review: review flow ") + step + " failed: " + ReviewErrorName(p.error));
            p.op->Complete(p.error);
        }
    }
}

}  // namespace mw
