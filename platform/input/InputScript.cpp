/*
 * Reads a text of timed input commands, one per line, into a list ordered by frame.
 * ParseInputScript cuts the text into lines and tokens, and a LineParser made for each non-empty
 * line fills one ScriptCommand or gives the reason it cannot. The commands are then sorted by
 * frame, and CheckDevices runs through their presses and releases to find a finger, button or key
 * used in an impossible order. The first error ends the parse and is returned with its line
 * number, so a caller gets a whole script or none.
 */
#include "platform/input/InputScript.h"

#include <algorithm>     // std::stable_sort, std::sort, std::max
#include <charconv>      // std::from_chars
#include <cmath>         // std::isfinite
#include <string>

#include "platform/input/KeyNames.h"

namespace mw {
namespace {

// One row per command word. `usage` appears in front of an argument error, so it has to agree with
// what LineParser::Arguments reads for that action.
struct Verb {
    std::string_view name;
    ScriptAction action;
    const char* usage;
};

constexpr Verb kVerbs[] = {
    {"tap", ScriptAction::Tap, "X Y [finger]"},
    {"down", ScriptAction::Down, "finger X Y"},
    {"move", ScriptAction::Move, "finger X Y"},
    {"up", ScriptAction::Up, "finger [X Y]"},
    {"cancel", ScriptAction::Cancel, "finger"},
    {"click", ScriptAction::Click, "X Y"},
    {"mousedown", ScriptAction::MouseDown, "X Y"},
    {"mousemove", ScriptAction::MouseMove, "X Y"},
    {"mouseup", ScriptAction::MouseUp, "[X Y]"},
    {"key", ScriptAction::Key, "name"},
    {"drag", ScriptAction::Drag, "X1 Y1 X2 Y2 frames [finger]"},
};

// '\n' is not listed because ParseInputScript has already split the text there.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A token as it may appear in a message: short, control bytes escaped.
std::string Quote(std::string_view t) {
    static const char* hex = "0123456789abcdef";
    std::string out = "'";
    for (size_t i = 0; i < t.size() && i < 24; ++i) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (t.size() > 24) out += "...";
    return out + "'";
}

// Whole numbers of at most 9 digits, so they always fit an int.
bool ParseInt(std::string_view t, int& out) {
    // With digits only, a sign is refused too, so callers need to check just the upper bound where
    // 0 is allowed.
    if (t.empty() || t.size() > 9) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc{} && r.ptr == t.data() + t.size();
}

bool ParseFloat(std::string_view t, float& out) {
    if (t.empty() || t.size() > 32) return false;
    // from_chars alone would also take "inf", "nan" and "1e5"; this filter leaves plain decimals.
    // Something like "1.2.3" passes it but fails the end-pointer test below.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc{} && r.ptr == t.data() + t.size() && std::isfinite(out);
}

// Parses one line's tokens: t_[0] is the frame, t_[1] the command, and the values start at t_[2].
// args_ is the number of values and next_ how many have been consumed, so the next one is t_[2 +
// next_]. Needs at least one token, and serves for one Parse call since next_ is not reset.
class LineParser {
public:
    LineParser(std::vector<std::string_view> tokens, int line) : t_(std::move(tokens)), line_(line) {}

    // Empty on success; else the reason.
    std::string Parse(ScriptCommand& c) {
        c.line = line_;
        std::string_view at = t_[0];
        if (at.size() < 2 || at[0] != '@') return "expected the frame first, as in '@12 tap 540 960', not " + Quote(at);
        if (!ParseInt(at.substr(1), c.frame) || c.frame < 1 || c.frame > InputScript::kMaxFrame)
            return "frame " + Quote(at.substr(1)) + " is not a whole number from 1 to " +
                   std::to_string(InputScript::kMaxFrame);
        if (t_.size() < 2) return "a command is missing after " + Quote(at);
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (v.name == t_[1]) verb = &v;
        if (!verb) {
            std::string known;
            for (const Verb& v : kVerbs) known += (known.empty() ? "" : ", ") + std::string(v.name);
            return "unknown command " + Quote(t_[1]) + " (one of " + known + ")";
        }
        c.action = verb->action;
        args_ = t_.size() - 2;
        std::string err = Arguments(c);
        // Values left over are an error: "@5 click 10 20 30" has args_ 3 but Point consumed 2,
        // which reports "click X Y: too many values".
        if (err.empty() && next_ != args_) err = "too many values";
        if (!err.empty()) return std::string(verb->name) + " " + verb->usage + ": " + err;
        return {};
    }

private:
    std::string Arguments(ScriptCommand& c) {
        std::string e;
        switch (c.action) {
            case ScriptAction::Tap:
                // The helpers return an empty string on success, so the optional finger is read
                // only after a good point. Without one, c.finger keeps its default.
                if ((e = Point(c.from)).empty() && More()) e = Finger(c.finger);
                return e;
            case ScriptAction::Down:
            case ScriptAction::Move:
                if ((e = Finger(c.finger)).empty()) e = Point(c.from);
                return e;
            case ScriptAction::Up:
                if ((e = Finger(c.finger)).empty()) e = OptionalPoint(c);
                return e;
            case ScriptAction::Cancel:
                c.hasPosition = false;
                return Finger(c.finger);
            case ScriptAction::Click:
            case ScriptAction::MouseDown:
            case ScriptAction::MouseMove:
                return Point(c.from);
            case ScriptAction::MouseUp:
                return OptionalPoint(c);
            case ScriptAction::Key: {
                if (!More()) return "the key name is missing";
                std::string_view name = t_[2 + next_++];
                c.key = KeyIndex(name);
                if (c.key < 0) return "unknown key " + Quote(name) + " (a to z, 0 to 9, space, escape, return, ...)";
                return {};
            }
            case ScriptAction::Drag:
                // Both points have to be read in this order, as each call consumes the next two
                // values.
                if (!(e = Point(c.from)).empty() || !(e = Point(c.to)).empty()) return e;
                if (!More()) return "the number of frames is missing";
                // Read without consuming, so the message can quote the same token; next_ moves on
                // only after the check.
                if (!ParseInt(t_[2 + next_], c.frames) || c.frames < 1 || c.frames > InputScript::kMaxDragFrames)
                    return "frames " + Quote(t_[2 + next_]) + " is not a whole number from 1 to " +
                           std::to_string(InputScript::kMaxDragFrames);
                ++next_;
                if (More()) e = Finger(c.finger);
                return e;
        }
        return {};
    }

    bool More() const { return next_ < args_; }

    std::string Finger(int& out) {
        if (!More()) return "the finger is missing";
        std::string_view t = t_[2 + next_++];
        if (!ParseInt(t, out) || out > InputScript::kMaxFinger)
            return "finger " + Quote(t) + " is not a whole number from 0 to " +
                   std::to_string(InputScript::kMaxFinger);
        return {};
    }

    std::string Coordinate(float& out, float limit, const char* axis) {
        if (!More()) return std::string(axis) + " is missing";
        std::string_view t = t_[2 + next_++];
        if (!ParseFloat(t, out)) return std::string(axis) + " " + Quote(t) + " is not a number";
        // Both edges count as on the screen. The token can go into the message unquoted, since
        // ParseFloat let through only digits, '.' and '-'.
        if (out < 0 || out > limit)
            return std::string(axis) + " " + std::string(t) + " is off the reference screen (0 to " +
                   std::to_string(static_cast<int>(limit)) + ")";
        return {};
    }

    std::string Point(Vec2& p) {
        std::string e = Coordinate(p.x, InputScript::kReferenceWidth, "x");
        if (e.empty()) e = Coordinate(p.y, InputScript::kReferenceHeight, "y");
        return e;
    }

    std::string OptionalPoint(ScriptCommand& c) {
        // One value is enough to promise a point, so "up 0 540" fails with "y is missing" instead
        // of dropping the 540.
        c.hasPosition = More();
        return c.hasPosition ? Point(c.from) : std::string{};
    }

    std::vector<std::string_view> t_;
    int line_;
    size_t args_ = 0;
    size_t next_ = 0;
};

// Presses and releases of every finger, the mouse button and every key, in
// the order they will be played, so a script that lifts what is not down
// (or presses what is) is caught where it is written.
std::string CheckDevices(const std::vector<ScriptCommand>& commands, int& badLine) {
    // Need is for a move: the finger has to be down, but its state does not change.
    enum Op { Press, Release, Need };
    struct Ev {
        int frame, line, sub, device;
        Op op;
    };
    // Fingers, mouse and keys share one number range: fingers from 0, the mouse at 100, keys from
    // 200 by key index. InputScript::kMaxFinger therefore has to stay below 100.
    constexpr int kMouse = 100, kKeys = 200;
    std::vector<Ev> evs;
    for (const ScriptCommand& c : commands) {
        int f = c.frame;
        switch (c.action) {
            case ScriptAction::Tap:
                evs.push_back({f, c.line, 0, c.finger, Press});
                // The release falls one frame after the press, as in ScriptCommand::lastFrame; the
                // two have to agree.
                evs.push_back({f + 1, c.line, 1, c.finger, Release});
                break;
            case ScriptAction::Drag:
                evs.push_back({f, c.line, 0, c.finger, Press});
                evs.push_back({c.lastFrame(), c.line, 1, c.finger, Release});
                break;
            case ScriptAction::Down: evs.push_back({f, c.line, 0, c.finger, Press}); break;
            case ScriptAction::Move: evs.push_back({f, c.line, 0, c.finger, Need}); break;
            case ScriptAction::Up:
            case ScriptAction::Cancel: evs.push_back({f, c.line, 0, c.finger, Release}); break;
            case ScriptAction::Click:
                evs.push_back({f, c.line, 0, kMouse, Press});
                evs.push_back({f + 1, c.line, 1, kMouse, Release});
                break;
            case ScriptAction::MouseDown: evs.push_back({f, c.line, 0, kMouse, Press}); break;
            case ScriptAction::MouseUp: evs.push_back({f, c.line, 0, kMouse, Release}); break;
            case ScriptAction::MouseMove: break;
            case ScriptAction::Key:
                evs.push_back({f, c.line, 0, kKeys + c.key, Press});
                evs.push_back({f + 1, c.line, 1, kKeys + c.key, Release});
                break;
        }
    }
    std::sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) {
        if (a.frame != b.frame) return a.frame < b.frame;
        if (a.line != b.line) return a.line < b.line;
        return a.sub < b.sub;
    });
    auto name = [](int d) {
        if (d == kMouse) return std::string("the mouse button");
        if (d >= kKeys) return "key '" + std::string(KeyName(d - kKeys)) + "'";
        return "finger " + std::to_string(d);
    };
    // 0 can mean "up" because line numbers start at 1.
    std::vector<int> heldSince(kKeys + kKeyCount, 0);  // line of the press, 0 when up
    for (const Ev& e : evs) {
        int& held = heldSince[e.device];
        // Set before the tests, so on an error it holds the line of the event that failed, not
        // that of the earlier press.
        badLine = e.line;
        if (e.op == Press && held)
            return name(e.device) + " is already down in frame " + std::to_string(e.frame) + " (since line " +
                   std::to_string(held) + ")";
        if (e.op != Press && !held) return name(e.device) + " is not down in frame " + std::to_string(e.frame);
        if (e.op == Press) held = e.line;
        if (e.op == Release) held = 0;
    }
    // A device still held after the last event is accepted; only a wrong order is an error.
    return {};
}

}  // namespace

// The last frame in which the command still acts. A drag from frame 10 over 5 frames ends in 10 +
// 5 + 1 = 16, where CheckDevices puts its release.
int ScriptCommand::lastFrame() const {
    switch (action) {
        case ScriptAction::Tap:
        case ScriptAction::Click:
        case ScriptAction::Key: return frame + 1;
        case ScriptAction::Drag: return frame + frames + 1;
        default: return frame;
    }
}

// Takes the maximum, not the last command's value, because a long drag can outlast commands that
// start after it. Without commands it is 0, below the first valid frame, 1.
int InputScript::lastFrame() const {
    int last = 0;
    for (const ScriptCommand& c : commands) last = std::max(last, c.lastFrame());
    return last;
}

Result<InputScript> ParseInputScript(std::string_view text, std::string_view file) {
    InputScript script;
    auto fail = [&](int line, std::string message) {
        return Fail(std::move(message), "line " + std::to_string(line), std::string(file));
    };
    int line = 0;
    size_t pos = 0;
    // `<=` lets an empty text, or the rest after a final '\n', pass as one empty line. The loop
    // ends because pos is set one past the line's end.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view s = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        // Everything from the first '#' is a comment, wherever it stands in the line.
        if (size_t hash = s.find('#'); hash != std::string_view::npos) s = s.substr(0, hash);
        // The tokens are views into `text`, which has to live through the parse; no copies are
        // made.
        std::vector<std::string_view> tokens;
        size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && IsSpace(s[i])) ++i;
            size_t start = i;
            while (i < s.size() && !IsSpace(s[i])) ++i;
            if (i > start) tokens.push_back(s.substr(start, i - start));
        }
        // Blank and comment lines are counted above but make no command, so reported numbers match
        // the file. This also gives LineParser the one token it needs.
        if (tokens.empty()) continue;
        ScriptCommand c;
        if (std::string err = LineParser(std::move(tokens), line).Parse(c); !err.empty()) return fail(line, err);
        script.commands.push_back(c);
    }
    // Lines may be written in any frame order. The sort has to be stable so that commands of one
    // frame keep their order in the file.
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    int badLine = 0;
    // Runs once all lines are parsed and sorted, as a release may be written above its press. A
    // malformed line is therefore reported before a wrong press order.
    if (std::string err = CheckDevices(script.commands, badLine); !err.empty()) return fail(badLine, err);
    return script;
}

}  // namespace mw
