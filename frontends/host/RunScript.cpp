/*
 * Turns the text of a run script into a list of steps, without running anything. Each line loses
 * its comment, is split into words and is matched on the first; small lambdas then check the word
 * count and the numbers. The first error ends the parse, so the caller gets either the whole
 * script or one error with its line. A running total of game time, estimated for each step, keeps
 * the script within the limit.
 */
#include "frontends/host/RunScript.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/Limits.h"
#include "platform/input/KeyNames.h"

namespace mw {
namespace {

// Game time is bounded so a typo cannot make a run last for days: each
// step, and the whole script.
constexpr float kMaxSeconds = static_cast<float>(limits::kRunSeconds);
constexpr float kMaxCoordinate = 100000;
constexpr double kFrameSeconds = 1.0 / 60;  // the headless runner's frame
// 86400 seconds at 60 frames each make 5184000, below 2^24, so a float still holds every whole
// frame count up to it exactly.
constexpr float kMaxFrames = static_cast<float>(limits::kRunSeconds / kFrameSeconds);

// How long a step plays at least, in seconds: what the runner steps for it.
double StepSeconds(const RunStep& s) {
    switch (s.kind) {
        case RunStep::Kind::Wait: return s.seconds;
        case RunStep::Kind::Frames: return s.frames * kFrameSeconds;
        // The extra frame is the one that lifts the touch: `hold X Y 30` counts 31 frames.
        case RunStep::Kind::Hold: return (s.frames + 1) * kFrameSeconds;
        case RunStep::Kind::Tap:
        case RunStep::Kind::TapObject:
        case RunStep::Kind::Key: return 2 * kFrameSeconds;
        case RunStep::Kind::Drag:
        // Two frames on top of the drawing time: a drag of 1 second counts 1 + 2/60, about 1.033
        // seconds.
        case RunStep::Kind::DragObject: return s.seconds + 2 * kFrameSeconds;
        case RunStep::Kind::Press: return kFrameSeconds;
    }
    return 0;
}

// The words are views into `line`, so they last only as long as its text. '\r' counts as a blank,
// which lets files with CRLF line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// strtod needs a terminated string, hence the copy. It must use up the whole word, so `12px`
// fails, and `inf` and `nan` parse but are turned away as not finite. The limit holds on both
// sides of zero; `out` is untouched on failure.
bool Number(std::string_view word, float limit, float& out) {
    std::string s(word);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d) || std::fabs(d) > limit) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

Result<std::vector<RunStep>> ParseRunScript(std::string_view text, const std::string& file) {
    std::vector<RunStep> steps;
    double total = 0;
    int lineNo = 0;
    size_t pos = 0;
    // `<=` lets the last line through when no newline ends it; setting pos to size + 1 then stops
    // the loop. Text that ends in a newline gives one more empty line, which is skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // A '#' cuts the line wherever it stands, so a name or label cannot hold one.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;
        std::string where = "line " + std::to_string(lineNo);
        auto fail = [&](const std::string& why) { return Fail(why, where, file); };
        RunStep s;
        s.line = lineNo;
        const std::string_view cmd = w[0];
        // A Status that tests true holds an error. This check has to pass before any w[i] is read,
        // as the helpers below index the words without looking at the count.
        auto args = [&](size_t n, const char* usage) -> Status {
            if (w.size() != n + 1) return fail(std::string("expected: ") + usage);
            return Ok();
        };
        auto num = [&](size_t i, float limit, float& out, const char* what) -> Status {
            if (!Number(w[i], limit, out)) return fail(std::string("'") + std::string(w[i]) + "' is not " + what);
            return Ok();
        };
        // The limit in `num` lets negatives down to -86400 pass, so the sign is checked apart.
        auto seconds = [&](size_t i) -> Status {
            if (Status st = num(i, kMaxSeconds, s.seconds, "a number of seconds (0 to 86400)")) return st;
            if (s.seconds < 0) return fail("seconds cannot be negative");
            return Ok();
        };
        // Read as a number first, then held to whole values: `1e2` gives 100, while `0` and `1.5`
        // are refused.
        auto frames = [&](size_t i) -> Status {
            float n = 0;
            if (!Number(w[i], kMaxFrames, n) || n < 1 || n != std::floor(n))
                return fail("'" + std::string(w[i]) + "' is not a number of frames (1 to 5184000)");
            s.frames = static_cast<int>(n);
            return Ok();
        };
        // Each branch chains its checks with `!(st = ...)`, so the first error stays in `st` and
        // the words after it are not read.
        Status st;
        if (cmd == "frames") {
            s.kind = RunStep::Kind::Frames;
            if (!(st = args(1, "frames N"))) st = frames(1);
        } else if (cmd == "hold") {
            s.kind = RunStep::Kind::Hold;
            if (!(st = args(3, "hold X Y FRAMES")) && !(st = num(1, kMaxCoordinate, s.x1, "a coordinate")) &&
                !(st = num(2, kMaxCoordinate, s.y1, "a coordinate")))
                st = frames(3);
        } else if (cmd == "wait") {
            if (!(st = args(1, "wait SECONDS"))) st = seconds(1);
            s.kind = RunStep::Kind::Wait;
        } else if (cmd == "tap") {
            s.kind = RunStep::Kind::Tap;
            if (!(st = args(2, "tap X Y")) && !(st = num(1, kMaxCoordinate, s.x1, "a coordinate")))
                st = num(2, kMaxCoordinate, s.y1, "a coordinate");
        } else if (cmd == "tap-object") {
            s.kind = RunStep::Kind::TapObject;
            if (!(st = args(1, "tap-object NAME"))) s.name = std::string(w[1]);
        } else if (cmd == "drag") {
            s.kind = RunStep::Kind::Drag;
            if (!(st = args(5, "drag X1 Y1 X2 Y2 SECONDS")) && !(st = num(1, kMaxCoordinate, s.x1, "a coordinate")) &&
                !(st = num(2, kMaxCoordinate, s.y1, "a coordinate")) && !(st = num(3, kMaxCoordinate, s.x2, "a coordinate")) &&
                !(st = num(4, kMaxCoordinate, s.y2, "a coordinate")))
                st = seconds(5);
        } else if (cmd == "drag-object") {
            s.kind = RunStep::Kind::DragObject;
            if (!(st = args(4, "drag-object NAME X Y SECONDS"))) {
                s.name = std::string(w[1]);
                if (!(st = num(2, kMaxCoordinate, s.x2, "a coordinate")) && !(st = num(3, kMaxCoordinate, s.y2, "a coordinate")))
                    st = seconds(4);
            }
        } else if (cmd == "key") {
            s.kind = RunStep::Kind::Key;
            if (!(st = args(1, "key K"))) {
                s.name = std::string(w[1]);
                // Checked while parsing, so a misspelt key stops the script before its first step
                // is played.
                if (KeyIndex(s.name) < 0)
                    st = fail("'" + s.name + "' is not a key name (a to z, 0 to 9, space, escape, return, backspace, tab, "
                              "delete, up, down, left, right, f1 to f12, shift)");
            }
        } else if (cmd == "press") {
            s.kind = RunStep::Kind::Press;
            // Labels hold spaces: the rest of the line, as written between its first and last word.
            if (w.size() < 2) {
                st = fail("expected: press LABEL");
            } else {
                // All words point into the same text, so the span from the first label word to the
                // end of the last is one piece. Blanks inside it stay and those around it go:
                // `press  New   game ` gives `New   game`.
                const char* first = w[1].data();
                const char* last = w.back().data() + w.back().size();
                s.name = std::string(first, last);
            }
        } else {
            st = fail("unknown step '" + std::string(cmd) + "' (wait, frames, tap, hold, tap-object, drag, drag-object, key, press)");
        }
        if (st) return *st;
        // Added up after the step has parsed, so the error names the line that crosses the limit:
        // `wait 86400` and a tap fit in the slack, a further `wait 2` does not.
        total += StepSeconds(s);
        // A little slack: frames of 1/60 s add up to a hair over whole seconds.
        if (total > limits::kRunSeconds + 1)
            return fail("the script plays for longer than the limit of " +
                        std::to_string(static_cast<long long>(limits::kRunSeconds)) + " seconds");
        steps.push_back(std::move(s));
    }
    return steps;
}

}  // namespace mw
