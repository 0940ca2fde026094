#pragma once
// Plays a recorded session (Recording.h) again: the same seed, frame times,
// screen and input, on an in-memory store holding the values the session
// began with, so a replay never touches a real save and gives the same trace
// frame for frame.
#include <memory>
#include <string>

#include "frontends/host/GameHost.h"
#include "frontends/host/Recording.h"

namespace mw {

// Fails, naming the recording, when the content under `contentDir` is not
// the content the session was recorded with: the replay may then differ.
Status CheckReplayContent(const Recording& recording, const std::string& recordingPath, const std::string& contentDir);

// Starts the game as the session started. `base` gives the content folder,
// events file, services and tracing; its store, seed and frame time are replaced.
Result<std::unique_ptr<GameHost>> StartReplay(const Recording& recording, GameOptions base);

// Steps every recorded frame, handing the engine each frame's input queue
// and frame time and making the host's accessibility requests. Returns 0.
int RunReplay(GameHost& host, const Recording& recording);

// Before `frame` is stepped: what the recording holds for it (frame time,
// screen, input queue, accessibility requests) handed to the host.
// `next` walks the recording's frames in order and `seconds` carries the
// frame time on; the recorded frame applied, or null when it holds none.
const RecordedFrame* ApplyRecordedFrame(GameHost& host, const Recording& recording, uint64_t frame, size_t& next,
                                        float& seconds);

}  // namespace mw
