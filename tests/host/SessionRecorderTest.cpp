/*
 * Takes a file recorder and an in-memory recorder through the same short session, then compares
 * their texts and parses one back. The calls follow a session's course: the saved store is wrapped
 * by Watch before values are read, BeforeFrame and AfterFrame enclose each frame, and End closes
 * the recording.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frontends/host/Recording.h"
#include "frontends/host/SessionRecorder.h"
#include "platform/input/InputQueue.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/TempStore.h"

namespace mw {
namespace {

// The same session told to a file recorder and an in-memory one (the
// page's): both keep the same lines, and the memory's read back whole.
TEST(SessionRecorderTest, InMemoryKeepsTheLinesAFileGets) {
    test::TempStore temp;
    const std::string path = temp.dir() + "/session.mwrec";
    Recording header;
    header.seed = 7;
    auto file = SessionRecorder::Open(path, header);
    ASSERT_TRUE(file.ok()) << file.error().ToString();
    std::unique_ptr<SessionRecorder> recorders[] = {std::move(*file), SessionRecorder::InMemory(header)};

    for (auto& r : recorders) {
        MemoryStore saved;
        saved.Set("CurrentLevel", PrefValue(std::in_place_index<0>, 3));
        auto watched = r->Watch(saved);
        // Read before it is written, so its saved value becomes a start value. Money is written
        // first, which leaves one start value in the parsed session.
        watched->Get("CurrentLevel");
        watched->Set("Money", PrefValue(std::in_place_index<0>, 10));  // written first: nothing to keep
        watched->Get("Money");
        InputQueue queue;
        // A frame of 1/60 second with no input leaves no entry: the first parsed frame is number
        // 2.
        r->BeforeFrame(queue, 1, 1.0f / 60);
        r->AfterFrame(queue);
        queue.TouchDown(0, {540, 960});
        r->BeforeFrame(queue, 2, 0.02f);
        // Stands for the frame using up its input, so that the touch-up is alone in the queue at
        // frame 3.
        queue.Clear();
        r->AfterFrame(queue);
        queue.TouchUp(0, {540, 960});
        r->BeforeFrame(queue, 3, 0.02f);
        r->AfterFrame(queue);
        ASSERT_FALSE(r->End(3));
        r->BeforeFrame(queue, 4, 0.5f);  // after the end: kept out
    }
    // The file recorder is still alive here, so its lines have to be in the file once End has
    // returned.
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(recorders[1]->text(), written.str());

    auto session = ParseRecording(recorders[1]->text(), "the session");
    ASSERT_TRUE(session.ok()) << session.error().ToString();
    EXPECT_EQ(session->seed, 7u);
    ASSERT_EQ(session->startValues.size(), 1u);
    EXPECT_EQ(session->startValues[0].first, "CurrentLevel");
    ASSERT_EQ(session->frames.size(), 2u);
    EXPECT_EQ(session->frames[0].frame, 2u);
    EXPECT_EQ(session->frames[0].queue.size(), 1u);
    EXPECT_EQ(session->frames[1].queue.size(), 1u);
    EXPECT_TRUE(session->ended);
    EXPECT_EQ(session->endFrame, 3u);
}

}  // namespace
}  // namespace mw
