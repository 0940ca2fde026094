#pragma once
// Asks the in-app review service for its rating prompt; the service decides
// whether the prompt really shows.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace mw {

class ReviewService;

class RatingManager : public Component {
    MW_COMPONENT(RatingManager, Component)
public:
    static inline Ref<RatingManager> Instance;

    // Starts RequestReviewInfo on this component.
    void ShowRatingManager();
    // Requests a review flow and, when that succeeds, launches it.
    Routine RequestReviewInfo();

protected:
    void Awake() override;

private:
    ReviewService* _reviewManager = nullptr;
};

}  // namespace mw
