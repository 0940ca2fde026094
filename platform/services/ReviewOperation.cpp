/*
 * Completes an operation at most once, handing the result to the callbacks gathered until then,
 * while polls and routines watch the same done flag.
 */
#include "platform/services/ReviewOperation.h"

#include <utility>

namespace mw {

const char* ReviewErrorName(ReviewError error) {
    switch (error) {
        case ReviewError::None: return "none";
        case ReviewError::RequestFailed: return "request failed";
        case ReviewError::LaunchFailed: return "launch failed";
        case ReviewError::InvalidRequest: return "invalid request";
    }
    return "none";
}

void ReviewOperation::OnCompleted(std::function<void(const ReviewOperation&)> callback) {
    if (!callback) return;
    if (done_) callback(*this);
    else callbacks_.push_back(std::move(callback));
}

void ReviewOperation::Complete(ReviewError error, ReviewInfo info) {
    if (done_) return;
    // Set before the callbacks run, so one that adds another callback has it called at once, not
    // stored in a list that is never walked again.
    done_ = true;
    error_ = error;
    info_ = error == ReviewError::None ? info : ReviewInfo{};
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& c : callbacks) c(*this);
}

WaitUntil UntilDone(const std::shared_ptr<const ReviewOperation>& op) {
    const ReviewOperation* raw = op.get();
    return WaitUntil{[raw] { return !raw || raw->IsDone(); }};
}

}  // namespace mw
