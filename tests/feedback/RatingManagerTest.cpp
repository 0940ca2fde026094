// The review request: the flow is launched only when the request completed
// without an error, both steps completing in later frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "feedback/RatingManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/LocalReviewService.h"

namespace mw {
namespace {

// Counts what was asked and lets the local backend complete it.
class RatingManagerReviewSpy final : public ReviewService {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
        // The frame number goes into the text, so one comparison of the list checks both the order
        // and the timing of the calls.
        asked.push_back("request@" + std::to_string(Time::frameCount()));
        return local.RequestReviewFlow();
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
        // A launch with invalid info gets a text of its own and fails the comparison instead of
        // passing as a normal launch.
        asked.push_back(std::string(info.valid() ? "launch" : "launch without info") + "@" +
                        std::to_string(Time::frameCount()));
        return local.LaunchReviewFlow(info);
    }
    // Passed on because the local backend completes its steps in later frames and has to see them
    // go by.
    void OnFrame() override { local.OnFrame(); }

    LocalReviewService local;
    std::vector<std::string> asked;
};

class RatingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered by address, without handing over ownership; TearDown clears it before the
        // fixture's members are destroyed.
        ReviewService::Set(&review);
        rating = engine.scene().CreateObject("Rating")->AddComponent<RatingManager>();
        // Brings the engine to frame 1, the frame of the first request in the expected lists.
        engine.Step();
    }
    void TearDown() override { ReviewService::Set(nullptr); }

    Engine engine;
    RatingManagerReviewSpy review;
    RatingManager* rating = nullptr;
};

TEST_F(RatingManagerTest, LaunchesTheFlowOnlyAfterARequestWithoutError) {
    struct Case {
        ReviewError requestError, launchError;
        std::vector<std::string> asked;
    };
    // The local backend completes each step two frames after it was asked.
    const Case cases[] = {
        {ReviewError::None, ReviewError::None, {"request@1", "launch@3"}},
        {ReviewError::RequestFailed, ReviewError::None, {"request@1"}},
        {ReviewError::None, ReviewError::LaunchFailed, {"request@1", "launch@3"}},
    };
    for (const Case& c : cases) {
        Engine fresh;
        RatingManagerReviewSpy spy;
        // Takes the place of the fixture's service for this case.
        ReviewService::Set(&spy);
        spy.local.SetRequestError(c.requestError);
        spy.local.SetLaunchError(c.launchError);
        auto* manager = fresh.scene().CreateObject("Rating")->AddComponent<RatingManager>();
        // The fixture's own manager still exists here; the newest one must have become the
        // instance.
        EXPECT_EQ(RatingManager::Instance.get(), manager);
        fresh.Step();
        LogCapture log;
        manager->ShowRatingManager();
        // A request and a launch take four frames together, so ten leave room for an unwanted
        // extra call to show.
        fresh.RunFrames(10);
        EXPECT_EQ(spy.asked, c.asked) << ReviewErrorName(c.requestError) << "/" << ReviewErrorName(c.launchError);
        EXPECT_EQ(spy.local.pending(), 0u);
        // Failures are not the game's to report.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    }
    // The last case's spy is gone by now, so the global must not keep pointing at it.
    ReviewService::Set(&review);
}

TEST_F(RatingManagerTest, EachCallAsksAgain) {
    rating->ShowRatingManager();
    engine.RunFrames(5);
    rating->ShowRatingManager();
    engine.RunFrames(5);
    // The second call comes at frame 6, after 1 + 5 frames, and goes through both steps again: a
    // finished flow does not block a new one.
    EXPECT_EQ(review.asked, (std::vector<std::string>{"request@1", "launch@3", "request@6", "launch@8"}));
}

}  // namespace
}  // namespace mw
