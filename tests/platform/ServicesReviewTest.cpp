// The in-app review service's default backend: both steps complete in a
// later frame, through polling or a callback, with or without an error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/LocalReviewService.h"
#include "tests/support/Probe.h"

namespace mw {
namespace {

// Drives the review service frame by frame and checks when its operations complete and with which
// error. Flow runs as a coroutine on a probe and notes each stage with its frame number, so a
// table can state the whole course as text. Other tests poll the operation or hang a callback on
// it. Operations advance only while the engine runs, so a test has to step it before expecting a
// result.
class ReviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReviewService::Set(&review);
        host = engine.scene().CreateObject("host")->AddComponent<test::Probe>();
    }
    void TearDown() override { ReviewService::Set(nullptr); }

    // The flow a rating prompt runs: request, wait, launch on success, wait.
    Routine Flow() {
        auto request = ReviewService::Get().RequestReviewFlow();
        marks.push_back("requested@" + std::to_string(Time::frameCount()));
        co_await UntilDone(request);
        marks.push_back(std::string("request ") + ReviewErrorName(request->error()) + "@" +
                        std::to_string(Time::frameCount()));
        // A failed request yields no valid info, so there is nothing to launch and the flow ends
        // with two marks.
        if (request->error() != ReviewError::None) co_return;
        auto launch = ReviewService::Get().LaunchReviewFlow(request->GetResult());
        co_await UntilDone(launch);
        marks.push_back(std::string("launch ") + ReviewErrorName(launch->error()) + "@" +
                        std::to_string(Time::frameCount()));
    }

    Engine engine;
    LocalReviewService review;
    test::Probe* host = nullptr;
    std::vector<std::string> marks;
};

TEST_F(ReviewTest, TheFlowCompletesInLaterFramesAndStopsAtARequestError) {
    struct Case {
        ReviewError requestError, launchError;
        std::vector<std::string> marks;
    };
    // With the default delay each operation takes two frames: the request made in frame 0 is seen
    // done in frame 2, and the launch made then is seen done in frame 4.
    const Case cases[] = {
        {ReviewError::None, ReviewError::None, {"requested@0", "request none@2", "launch none@4"}},
        {ReviewError::RequestFailed, ReviewError::None, {"requested@0", "request request failed@2"}},
        {ReviewError::None, ReviewError::LaunchFailed, {"requested@0", "request none@2", "launch launch failed@4"}},
    };
    for (const Case& c : cases) {
        Engine fresh;  // frames count from 0 again
        LocalReviewService service;
        // Takes the place of the fixture's service for this round; TearDown clears the access
        // point at the end.
        ReviewService::Set(&service);
        service.SetRequestError(c.requestError);
        service.SetLaunchError(c.launchError);
        marks.clear();
        auto* probe = fresh.scene().CreateObject("host")->AddComponent<test::Probe>();
        LogCapture log;
        probe->StartCoroutine(Flow());
        // More than the four frames the longest flow needs, so a late or repeated mark would show
        // as well.
        fresh.RunFrames(8);
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(service.pending(), 0u);
        EXPECT_GE(log.lines().size(), 2u);  // what it was asked is logged
        // Scripted failures are reported through the operation and are not logged as errors.
        for (const LogLine& l : log.lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
    }
}

TEST_F(ReviewTest, CallbacksFireOnceInALaterFrame) {
    review.SetDelayFrames(3);
    auto request = review.RequestReviewFlow();
    // Holds the frame of each call, so one list shows both when the callback ran and how often.
    std::vector<uint64_t> fired;
    request->OnCompleted([&](const ReviewOperation& op) {
        EXPECT_TRUE(op.IsDone());
        EXPECT_TRUE(op.GetResult().valid());
        fired.push_back(engine.clock().frame);
    });
    engine.RunFrames(2);
    EXPECT_FALSE(request->IsDone());
    engine.RunFrames(4);
    // Six frames have run by now, but the delay was three: a single entry of 3 means one call, in
    // the right frame.
    EXPECT_EQ(fired, (std::vector<uint64_t>{3}));

    // Added after completion: called at once.
    request->OnCompleted([&](const ReviewOperation&) { fired.push_back(99); });
    // 99 is only a marker for the late callback; no engine step lies between adding it and this
    // check.
    EXPECT_EQ(fired, (std::vector<uint64_t>{3, 99}));
    // A later Complete from a confused backend changes nothing.
    request->Complete(ReviewError::RequestFailed);
    // The first completion is final, so the later error doesn't replace None.
    EXPECT_EQ(request->error(), ReviewError::None);
}

TEST_F(ReviewTest, LaunchingWithoutAGoodRequestFailsLater) {
    auto failed = review.LaunchReviewFlow(ReviewInfo{});
    // Even an info that is invalid from the start is refused in a later frame, so callers handle
    // one kind of completion.
    EXPECT_FALSE(failed->IsDone());
    engine.RunFrames(2);
    ASSERT_TRUE(failed->IsDone());
    EXPECT_EQ(failed->error(), ReviewError::InvalidRequest);

    review.SetRequestError(ReviewError::RequestFailed);
    auto request = review.RequestReviewFlow();
    engine.RunFrames(2);
    EXPECT_FALSE(request->GetResult().valid());  // a failed request gives nothing to launch
}

TEST_F(ReviewTest, AScriptedDelayInSecondsStillWaitsAFrame) {
    // Frames of 1/60 s: 0.1 s passes at frame 6.
    review.SetDelaySeconds(0.1f);
    auto slow = review.RequestReviewFlow();
    // Five frames make about 0.083 s, still short of 0.1 s.
    engine.RunFrames(5);
    EXPECT_FALSE(slow->IsDone());
    engine.Step();
    EXPECT_TRUE(slow->IsDone());

    // Far shorter than one frame of about 0.017 s, so only the rule of waiting for a later frame
    // holds it back.
    review.SetDelaySeconds(0.0001f);
    auto quick = review.RequestReviewFlow();
    EXPECT_FALSE(quick->IsDone());
    // Called by hand without advancing the engine: completion must depend on the frame number, not
    // on how often OnFrame is called.
    review.OnFrame();  // same frame: not yet
    EXPECT_FALSE(quick->IsDone());
    engine.Step();
    EXPECT_TRUE(quick->IsDone());
}

}  // namespace
}  // namespace mw
