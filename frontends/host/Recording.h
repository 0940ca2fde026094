#pragma once
// A recorded session: what a replay needs to play the same game again, frame
// for frame. The file is text, one line each:
//   meanwhile-recording 1 seed=N frame-time=S screen=WxH content=HASH store=fresh|saved
//   value "KEY" int|float|string VALUE     a saved value as the session began
//   FRAME frame-time S                      the frame time from this frame on
//   FRAME screen WxH                        the screen size from this frame on
//   FRAME touch-down|touch-move|touch-up ID [X Y]
//   FRAME touch-cancel ID
//   FRAME mouse-down|mouse-up BUTTON X Y
//   FRAME mouse-move X Y
//   FRAME key-down|key-up NAME
//   FRAME clear                             the input queue is empty
//   FRAME a11y-activate ID                  the host pressed accessible element ID
//   FRAME a11y-focus-next|a11y-focus-previous  the host moved the focus
//   end FRAMES                              the session ran this many frames
// A recording plays at most limits::kRunSeconds and names at most
// limits::kRunFrames frames; one naming more is refused at the line.
// The input lines of a frame are the engine's whole input queue as that frame
// began (events a frame left for the next one come again when new ones join
// them); a frame without input lines starts with the queue the last frame
// left. Accessibility lines are the host's requests made before the frame,
// in order. Frames count from 1, as the trace does. Strings are in double quotes
// with \" \\ \n \r \t and \xHH. '#' lines are comments. A session that was cut
// short has no end line; a last line cut off mid-way is left out.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/FileSource.h"
#include "platform/engine/Error.h"
#include "platform/input/InputQueue.h"
#include "platform/services/Accessibility.h"
#include "platform/store/PreferenceStore.h"

namespace mw {

constexpr int kRecordingVersion = 1;

struct RecordedFrame {
    uint64_t frame = 0;
    std::optional<float> frameTime;
    std::optional<std::pair<int, int>> screen;
    bool setsQueue = false;  // the queue becomes `queue` before the frame
    std::vector<RawInputEvent> queue;
    std::vector<Accessibility::Request> accessibility;  // made again, in order, before the frame
};

// At most this many accessibility lines a frame.
constexpr size_t kMaxAccessibilityRequests = 256;

struct Recording {
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    int screenWidth = 1080, screenHeight = 1920;
    uint64_t contentHash = 0;
    bool freshStore = true;
    std::vector<std::pair<std::string, PrefValue>> startValues;
    std::vector<RecordedFrame> frames;  // only frames with lines, in order
    uint64_t endFrame = 0;
    bool ended = false;   // the end line was there
    bool cutOff = false;  // a last, unfinished line was left out
};

// Rejects a bad file with `file: line N: reason`.
Result<Recording> ParseRecording(std::string_view text, const std::string& file);
// A file over limits::kRecordingBytes is refused; from disk it is never read
// whole first (nor /dev/zero for ever).
Result<Recording> ReadRecording(const FileSource& files, const std::string& path);
Result<Recording> ReadRecording(const DiskFiles& files, const std::string& path);

// FNV-1a over every file under `dir`: its path inside `dir`, then its bytes,
// in sorted order. It tells content apart; it is no protection.
// Within the content folder's limits (limits::kContentFiles, ...).
Result<uint64_t> ContentHash(const FileSource& files, const std::string& dir);
Result<uint64_t> ContentHash(const DiskFiles& files, const std::string& dir);
std::string HashText(uint64_t hash);

// The lines of the file, as the recorder writes them (no newline).
std::string RecordingHeader(const Recording& r);
std::string StartValueLine(std::string_view key, const PrefValue& value);
std::string InputLine(uint64_t frame, const RawInputEvent& e);
std::string AccessibilityLine(uint64_t frame, const Accessibility::Request& r);

}  // namespace mw
