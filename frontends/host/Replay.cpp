/*
 * Sets a game up from a recording and steps it to the recorded end. The content check stands apart
 * from StartReplay, so the caller runs it and decides what a mismatch means.
 */
#include "frontends/host/Replay.h"

#include "frontends/host/LiveReplay.h"
#include "platform/camera/Screen.h"
#include "platform/content/FileSource.h"
#include "platform/input/InputQueue.h"

namespace mw {

Status CheckReplayContent(const Recording& recording, const std::string& recordingPath, const std::string& contentDir) {
    DiskFiles disk;
    auto now = ContentHash(disk, contentDir);
    if (!now) return now.error();
    if (*now == recording.contentHash) return Ok();
    return Fail("made with other content (hash " + HashText(recording.contentHash) + ", now " + HashText(*now) +
                    " in " + contentDir + "): the replay may differ",
                "", recordingPath);
}

// `base` is a copy, so the caller's options keep their own store, seed and frame time.
Result<std::unique_ptr<GameHost>> StartReplay(const Recording& recording, GameOptions base) {
    base.memoryStore = true;
    base.storePath.clear();
    base.memoryValues = recording.startValues;
    base.seed = recording.seed;
    base.frameTime = recording.frameTime;
    // Before the game starts: the canvas lays itself out for the screen.
    Screen::SetSize(recording.screenWidth, recording.screenHeight);
    return GameHost::Start(base);
}

const RecordedFrame* ApplyRecordedFrame(GameHost& host, const Recording& recording, uint64_t frame, size_t& next,
                                        float& seconds) {
    return ApplyRecordedFrame(host.input(), recording, frame, next, seconds);
}

// Starts after the frames the host has already run: with the clock at 0 and endFrame 3 it steps 1,
// 2 and 3. `next` and `seconds` live outside the loop because a frame without lines keeps the last
// frame time.
int RunReplay(GameHost& host, const Recording& recording) {
    float seconds = recording.frameTime;
    size_t next = 0;
    const uint64_t first = host.engine().clock().frame + 1;
    for (uint64_t frame = first; frame <= recording.endFrame; ++frame) {
        ApplyRecordedFrame(host, recording, frame, next, seconds);
        host.Step(seconds);
    }
    return 0;
}

}  // namespace mw
