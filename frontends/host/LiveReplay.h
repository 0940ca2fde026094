#pragma once
// What a live preview does the same on every host (the desktop's
// LivePreview, the browser page's): tells whether new content changed the
// playing level's timeline, replays a recorded session up to a frame while
// noting where the current beat began, and shows a content error over the
// running game.
#include <cstdint>
#include <functional>
#include <string>

#include "frontends/host/Recording.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"

namespace mw {

// Where the story is: the level playing (its object) and its current beat.
struct StoryMoment {
    ObjectId level;
    std::string beat;
    bool operator==(const StoryMoment&) const = default;
};
StoryMoment CurrentMoment();

// True when `fresh` plays the current level's timeline otherwise: its
// frames after the beat's start may no longer mean what they did. Moving
// the timeline in its file, or editing a line's text, changes nothing.
bool TimelineChanged(const Content& fresh);

// Class-wide flags outlive a game: a replay starts them as the session did.
void ResetSessionFlags(bool vibrations);

// Before `frame` is stepped: what the recording holds for it (frame time,
// screen, input queue, accessibility requests) handed to the game. `next`
// walks the recording's frames in order and `seconds` carries the frame time
// on; the recorded frame applied, or null when it holds none.
const RecordedFrame* ApplyRecordedFrame(InputQueue& input, const Recording& recording, uint64_t frame, size_t& next,
                                        float& seconds);

// Steps the recorded frames after the engine's current one up to
// `lastFrame` through `step`. Returns the frame `beat` last became current
// in the level playing at the end (that level's first frame when the beat
// is not there; 0 for an empty beat). Stopped before the session's end, a
// finger, button or key held there is let go.
uint64_t ReplayRecordedFrames(const Recording& recording, uint64_t lastFrame, const std::string& beat, Engine& engine,
                              InputQueue& input, const std::function<void(float)>& step);

// The content's error in a red banner over every canvas of the game (the
// game under it still takes taps); shown again with a new message, and
// announced to a screen reader when it changes.
inline constexpr const char* kContentErrorObject = "Live Preview Error";
void ShowContentError(Scene& scene, const Error& error);

}  // namespace mw
