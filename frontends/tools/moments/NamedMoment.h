#pragma once
// A moment of play a writer names instead of guessing its second: a line
// (by its text, or by its number in a beat), a decision, a beat's start.
// A run watches the game frame by frame and stops at the moment, so a
// snapshot shows what the player sees there.
//
//   line:TEXT        the first line that says TEXT (a part of it is enough), typed out
//   line:N@BEAT      the N-th line shown while BEAT is current, typed out
//   decision         the first decision, its options shown; decision:N the N-th
//   beat:BEAT        the frame BEAT becomes current (l01/yuck, or yuck in a level)
// Any of them may end in +SECONDS: that long after the moment.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Error.h"

namespace mw {

class GameHost;

struct NamedMoment {
    enum class Kind { Line, LineInBeat, Decision, Beat };
    Kind kind = Kind::Line;
    std::string text;  // a line's text, or a beat
    int count = 1;     // the N-th such moment
    float after = 0;   // seconds on from it
    std::string written;  // as the writer wrote it, for messages

    // "line:..." and the others; an error says what was expected.
    static Result<NamedMoment> Parse(const std::string& text);
    // True when `text` names a moment rather than a number of seconds.
    static bool Looks(const std::string& text);
};

// Watches one run from before its first frame: the game's trace and its
// current beat. Installs itself as the trace's listener while it lives.
class MomentWatch {
public:
    MomentWatch(GameHost& host, NamedMoment moment);
    ~MomentWatch();
    MomentWatch(const MomentWatch&) = delete;
    MomentWatch& operator=(const MomentWatch&) = delete;

    // Called after each frame; true from the frame the run should stop after.
    bool Reached();
    // The game time of the moment itself, once reached.
    std::optional<double> at() const { return at_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::optional<double> at_;
};

}  // namespace mw
