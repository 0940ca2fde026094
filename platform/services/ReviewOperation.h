#pragma once
// One asynchronous step of the in-app review flow (a request or a launch).
// It completes in a later frame, with or without an error; wait for it in a
// routine (`co_await UntilDone(op);`), poll IsDone() or add a callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace mw {

enum class ReviewError {
    None,
    RequestFailed,   // the store could not prepare a review flow
    LaunchFailed,    // the prompt could not be shown
    InvalidRequest,  // launched without the info of a successful request
};

const char* ReviewErrorName(ReviewError error);

// What a successful request gives, to be handed to the launch.
struct ReviewInfo {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
};

class ReviewOperation {
public:
    bool IsDone() const { return done_; }
    ReviewError error() const { return error_; }
    // Valid once a request completed without an error.
    const ReviewInfo& GetResult() const { return info_; }

    // Called once, when the operation completes; at once if it already has.
    void OnCompleted(std::function<void(const ReviewOperation&)> callback);

    // For backends. Only the first call counts.
    void Complete(ReviewError error, ReviewInfo info = {});

private:
    bool done_ = false;
    ReviewError error_ = ReviewError::None;
    ReviewInfo info_;
    std::vector<std::function<void(const ReviewOperation&)>> callbacks_;
};

// A routine wait that ends once `op` is done (or is none). Wait conditions
// cannot own what they look at, so the caller keeps `op` alive meanwhile,
// for example as a local of the waiting routine.
WaitUntil UntilDone(const std::shared_ptr<const ReviewOperation>& op);

}  // namespace mw
