/*
 * Reads and writes recordings of a play session as lines of text, and hashes a content folder so
 * that a recording can name the content it was made with. Run cuts the text into lines, Tokens
 * cuts a line into words, and Header or Line turns the words into a Recording, stopping at the
 * first error with its line. The functions at the end write the same lines, so a change to a word
 * or its layout must be made on both sides. Sizes, frame numbers and total play time are bounded
 * while reading.
 */
#include "frontends/host/Recording.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/content/BoundedRead.h"
#include "platform/engine/Limits.h"
#include "platform/input/KeyNames.h"

namespace mw {
namespace {

constexpr uint64_t kMaxFrame = static_cast<uint64_t>(limits::kRunFrames);
// Float frame times add up a little over the exact day: 1/60 as a float is 0.016666668.
constexpr double kMaxSeconds = limits::kRunSeconds * (1 + 1e-6);
// The bound on X and Y, either side of zero.
constexpr float kMaxCoordinate = 1e6f;
constexpr const char* kMagic = "meanwhile-recording";

// Nine significant digits tell any two floats apart: 1/60 is written as 0.0166666675 and strtof
// gives back the same value.
std::string Float(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);  // enough digits to read back the same float
    return buf;
}

// Line breaks must be escaped because Run splits the text at '\n' before Tokens looks at quotes.
// The loop goes by unsigned char so that bytes from 0x80 up, as in UTF-8 text, pass through
// unchanged instead of comparing as negative and below 0x20.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            // Exactly two digits, as Tokens reads exactly two: byte 1 followed by the character
            // '2' becomes \x012 and reads back as those two characters.
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The quoted flag lets the parser tell the string "5" from the number 5, and a quoted "#" from the
// start of a comment.
struct Token {
    std::string text;
    bool quoted = false;
};

// Words split at blanks; a word in double quotes may hold anything escaped.
Status Tokens(std::string_view line, std::vector<Token>& out) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        Token t;
        // Only a quote at the start of a word opens a string; inside an unquoted word it is an
        // ordinary character.
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                // A backslash as the line's last character leaves closed false, so the line is
                // refused for its open quote.
                if (i >= line.size()) break;
                char e = line[i++];
                if (e == '"' || e == '\\') t.text += e;
                else if (e == 'n') t.text += '\n';
                else if (e == 'r') t.text += '\r';
                else if (e == 't') t.text += '\t';
                else if (e == 'x' && i + 1 < line.size() && HexDigit(line[i]) >= 0 && HexDigit(line[i + 1]) >= 0) {
                    t.text += static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
                    i += 2;
                } else return Fail(std::string("unknown escape '\\") + e + "' in a string");
            }
            if (!closed) return Fail("a string has no closing quote");
            // Refuses "a"b, which would otherwise be read as two words with no blank between them.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                return Fail("a string runs into the next word");
        } else {
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            t.text = std::string(line.substr(start, i - start));
        }
        out.push_back(std::move(t));
    }
    return Ok();
}

// The first character must be a digit because strtoull also takes leading blanks and a minus sign,
// and would turn -1 into the largest value. errno is cleared first, since strtoull sets it on
// overflow but leaves it alone on success. `out` changes only on success.
bool Unsigned(const std::string& s, uint64_t limit, uint64_t& out) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno || *end || v > limit) return false;
    out = v;
    return true;
}

// Both bounds are inclusive. The whole word must be a number: "12a" stops at 'a', so *end is not
// zero and it is refused.
bool Int(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// `finite`: no infinity or NaN (times and places); stored floats may be anything.
bool FloatValue(const std::string& s, bool finite, float lo, float hi, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (*end) return false;
    // The bounds and ERANGE count only for finite values. strtof may report ERANGE for a tiny
    // subnormal number, which is a valid stored float and must read back.
    if (finite && (!std::isfinite(v) || v < lo || v > hi || errno == ERANGE)) return false;
    out = v;
    return true;
}

struct InputWord {
    const char* word;
    RawInputKind kind;
};
// Used in both directions: Line looks a word up to get its kind, WordOf a kind to get its word. A
// kind without a row here would be written as "?", which Line refuses.
constexpr InputWord kInputWords[] = {
    {"touch-down", RawInputKind::TouchDown},   {"touch-move", RawInputKind::TouchMove},
    {"touch-up", RawInputKind::TouchUp},       {"touch-cancel", RawInputKind::TouchCancel},
    {"mouse-down", RawInputKind::MouseDown},   {"mouse-move", RawInputKind::MouseMove},
    {"mouse-up", RawInputKind::MouseUp},       {"key-down", RawInputKind::KeyDown},
    {"key-up", RawInputKind::KeyUp},
};

const char* WordOf(RawInputKind k) {
    for (const InputWord& w : kInputWords)
        if (w.kind == k) return w.word;
    return "?";
}

bool IsTouch(RawInputKind k) {
    return k == RawInputKind::TouchDown || k == RawInputKind::TouchMove || k == RawInputKind::TouchUp ||
           k == RawInputKind::TouchCancel;
}

// Reads one text, once: Run moves the finished recording out of r_, and the counters are not
// reset, so each text needs a new Parser.
class Parser {
public:
    Parser(const std::string& file) : file_(file) {}

    Result<Recording> Run(std::string_view text) {
        int lineNo = 0;
        size_t pos = 0;
        bool sawHeader = false;
        while (pos < text.size()) {
            size_t nl = text.find('\n', pos);
            ++lineNo;
            // The unfinished piece is dropped unread, since half a number could still look like a
            // valid one. If it is the header that was cut, nothing was read and the text is
            // refused below.
            if (nl == std::string_view::npos) {
                // The recorder ends every line: one without its end was being written when the game stopped.
                r_.cutOff = true;
                break;
            }
            std::string_view line = text.substr(pos, nl - pos);
            pos = nl + 1;
            line_ = lineNo;
            std::vector<Token> w;
            // A Status holds an Error when something failed, so the branch is the failure path.
            // Tokens knows neither line nor file; both are added here.
            if (Status st = Tokens(line, w)) return Fail(st->message, Where(), file_);
            // The header has to be the very first line; even a blank line or a comment before it
            // is refused, as Header gets no magic word.
            if (!sawHeader) {
                if (Status st = Header(w)) return *st;
                sawHeader = true;
                continue;
            }
            // Looking at text[0] is sound because an unquoted word has at least one character.
            // Blank lines and comments are skipped before the check for the end line, so they may
            // follow it.
            if (w.empty() || (!w[0].quoted && w[0].text[0] == '#')) continue;
            if (r_.ended) return Bad("nothing may follow the end line");
            if (Status st = Line(w)) return *st;
        }
        if (!sawHeader) {
            line_ = 1;
            return Bad(std::string("not a recording: the first line should read '") + kMagic + " " +
                       std::to_string(kRecordingVersion) + " seed=... frame-time=... ...'");
        }
        // Without an end line the recording stops at its last recorded frame. Line counted time
        // only up to the frame before that one, so the last frame's own time is added here.
        if (!r_.ended) {
            r_.endFrame = r_.frames.empty() ? 0 : r_.frames.back().frame;
            if (Status st = Advance(r_.endFrame)) return *st;
        }
        return std::move(r_);
    }

private:
    std::string Where() const { return "line " + std::to_string(line_); }

    // Play time up to the end of `frame`: a replay steps every frame, so a
    // recording may not name more than a day of them.
    Status Advance(uint64_t frame) {
        // Several lines may name the same frame, and its time must count once. The test also keeps
        // the unsigned subtraction below from wrapping.
        if (frame <= counted_) return Ok();
        // With frame-time=0.5 in the header and the line "3 frame-time 1", frames 1 and 2 add 2 *
        // 0.5 = 1 second. A later line for frame 5 adds frames 3 and 4 at the new time, 2 * 1, for
        // 3 seconds in all.
        elapsed_ += static_cast<double>(frame - counted_) * frameTime_;
        counted_ = frame;
        if (elapsed_ > kMaxSeconds)
            return Bad("the recording plays for longer than the limit of " +
                       std::to_string(static_cast<long long>(limits::kRunSeconds)) + " seconds");
        return Ok();
    }
    Error Bad(const std::string& why) const { return Fail(why, Where(), file_); }

    Status Header(const std::vector<Token>& w) {
        if (w.empty() || w[0].quoted || w[0].text != kMagic)
            return Bad(std::string("not a recording: the first line should begin with '") + kMagic + "'");
        uint64_t version = 0;
        if (w.size() < 2 || !Unsigned(w[1].text, 1000000, version)) return Bad("the header has no version number");
        // Tested before the fields, so that a recording of another version is refused by its
        // version and not by a field this one does not know.
        if (version != static_cast<uint64_t>(kRecordingVersion))
            return Bad("a recording of version " + w[1].text + "; this game reads version " +
                       std::to_string(kRecordingVersion));
        // The fields may come in any order, but each of the five must be there exactly once.
        std::map<std::string, std::string> fields;
        for (size_t i = 2; i < w.size(); ++i) {
            size_t eq = w[i].text.find('=');
            if (w[i].quoted || eq == std::string::npos) return Bad("'" + w[i].text + "' is not a field=value");
            std::string key = w[i].text.substr(0, eq);
            if (key != "seed" && key != "frame-time" && key != "screen" && key != "content" && key != "store")
                return Bad("unknown header field '" + key + "'");
            if (fields.count(key)) return Bad("the header gives " + key + " twice");
            fields[key] = w[i].text.substr(eq + 1);
        }
        for (const char* need : {"seed", "frame-time", "screen", "content", "store"})
            if (!fields.count(need)) return Bad(std::string("the header has no ") + need + "=");
        if (!Unsigned(fields["seed"], UINT64_MAX, r_.seed)) return Bad("seed= takes a whole number");
        if (!FloatValue(fields["frame-time"], true, 0, 86400, r_.frameTime))
            return Bad("frame-time= takes seconds (0 to 86400)");
        if (Status st = ScreenSize(fields["screen"], r_.screenWidth, r_.screenHeight)) return st;
        const std::string& hash = fields["content"];
        // HashText pads with zeros to 16 digits, so a shorter or longer value was not written by
        // it.
        if (hash.size() != 16) return Bad("content= takes 16 hexadecimal digits");
        r_.contentHash = 0;
        for (char c : hash) {
            int d = HexDigit(c);
            if (d < 0) return Bad("content= takes 16 hexadecimal digits");
            // Each digit adds four bits; sixteen of them fill the 64 bits exactly, so nothing
            // overflows.
            r_.contentHash = r_.contentHash * 16 + static_cast<uint64_t>(d);
        }
        if (fields["store"] != "fresh" && fields["store"] != "saved") return Bad("store= is fresh or saved");
        r_.freshStore = fields["store"] == "fresh";
        // The time Advance uses until a frame-time line changes it.
        frameTime_ = r_.frameTime;
        return Ok();
    }

    // Splits at the first 'x': "1280x720" gives 1280 and 720. For "1280x720x2" the second part is
    // "720x2", which Int refuses because of the letter left over. w and h are set only when both
    // parts are valid.
    Status ScreenSize(const std::string& s, int& w, int& h) {
        size_t x = s.find('x');
        long long a = 0, b = 0;
        if (x == std::string::npos || !Int(s.substr(0, x), 1, 16384, a) || !Int(s.substr(x + 1), 1, 16384, b))
            return Bad("a screen size is WIDTHxHEIGHT, each 1 to 16384");
        w = static_cast<int>(a);
        h = static_cast<int>(b);
        return Ok();
    }

    // Needs at least one word, which Run makes sure of. Value lines are told apart first, so they
    // may stand anywhere between the header and the end line.
    Status Line(const std::vector<Token>& w) {
        if (w[0].quoted) return Bad("a line begins with a frame number, 'value' or 'end'");
        const std::string& first = w[0].text;
        if (first == "value") return Value(w);
        if (first == "end") {
            uint64_t f = 0;
            if (w.size() != 2 || !Unsigned(w[1].text, UINT64_MAX, f)) return Bad("expected: end FRAMES");
            // Parsed with the full 64-bit range first, so that a number merely over the limit gets
            // a message naming that limit.
            if (f > kMaxFrame)
                return Bad("the end frame " + w[1].text + " is beyond the limit of " + std::to_string(kMaxFrame) + " frames");
            // The end may lie beyond the last recorded frame; the frames between had nothing to
            // record but still count as play time.
            if (!r_.frames.empty() && f < r_.frames.back().frame)
                return Bad("the end frame " + w[1].text + " comes before frame " + std::to_string(r_.frames.back().frame));
            if (Status st = Advance(f)) return st;
            r_.endFrame = f;
            r_.ended = true;
            return Ok();
        }
        uint64_t frame = 0;
        // Frames count from 1. Refusing 0 also keeps frame - 1 below from wrapping round.
        if (!Unsigned(first, kMaxFrame, frame) || frame == 0)
            return Bad("'" + first + "' is neither a frame number (1 to " + std::to_string(kMaxFrame) +
                       "), 'value' nor 'end'");
        if (!r_.frames.empty() && frame < r_.frames.back().frame)
            return Bad("frame " + first + " comes after frame " + std::to_string(r_.frames.back().frame));
        // Only up to the frame before this one: the line may be a frame-time, which changes how
        // long this very frame lasts.
        if (Status st = Advance(frame - 1)) return st;
        // Lines of one frame gather in one entry. As frame numbers never go down, comparing with
        // the last entry is enough, and r_.frames stays strictly ascending.
        if (r_.frames.empty() || r_.frames.back().frame != frame) {
            r_.frames.emplace_back();
            r_.frames.back().frame = frame;
        }
        RecordedFrame& f = r_.frames.back();
        if (w.size() < 2) return Bad("frame " + first + " says nothing");
        const std::string& what = w[1].text;
        // The count includes the frame number and the word itself, so "12 clear" has 2.
        auto expect = [&](size_t n, const char* usage) -> Status {
            if (w.size() != n) return Bad(std::string("expected: FRAME ") + usage);
            return Ok();
        };
        if (what == "frame-time") {
            if (Status st = expect(3, "frame-time SECONDS")) return st;
            float s = 0;
            if (!FloatValue(w[2].text, true, 0, 86400, s)) return Bad("'" + w[2].text + "' is not a frame time (0 to 86400 seconds)");
            f.frameTime = s;
            // Holds for this frame and those after it until the next such line, since Advance has
            // not yet counted this frame.
            frameTime_ = s;
            return Ok();
        }
        if (what == "screen") {
            if (Status st = expect(3, "screen WIDTHxHEIGHT")) return st;
            int a = 0, b = 0;
            if (Status st = ScreenSize(w[2].text, a, b)) return st;
            f.screen = std::make_pair(a, b);
            return Ok();
        }
        if (what == "clear") {
            if (Status st = expect(2, "clear")) return st;
            // Marks the queue as set without adding an event to it.
            f.setsQueue = true;
            return Ok();
        }
        // All input words go through Input, which gets the kind from the table and need not
        // compare words again.
        for (const InputWord& iw : kInputWords)
            if (what == iw.word) return Input(w, iw.kind, f);
        if (what == "a11y-activate" || what == "a11y-focus-next" || what == "a11y-focus-previous")
            return AccessibilityRequest(w, f);
        return Bad("unknown line '" + what + "' (frame-time, screen, clear, touch-down, touch-move, touch-up, "
                   "touch-cancel, mouse-down, mouse-move, mouse-up, key-down, key-up, a11y-activate, "
                   "a11y-focus-next, a11y-focus-previous)");
    }

    Status AccessibilityRequest(const std::vector<Token>& w, RecordedFrame& f) {
        Accessibility::Request r;
        if (w[1].text == "a11y-activate") {
            long long id = 0;
            if (w.size() != 3) return Bad("expected: FRAME a11y-activate ID");
            if (w[2].quoted || !Int(w[2].text, 1, INT_MAX, id)) return Bad("'" + w[2].text + "' is not an element id");
            r.id = static_cast<int>(id);
        } else {
            if (w.size() != 2) return Bad("expected: FRAME " + w[1].text);
            r.kind = w[1].text == "a11y-focus-next" ? Accessibility::Request::Kind::FocusNext
                                                    : Accessibility::Request::Kind::FocusPrevious;
        }
        // Tested before the push, so a frame never holds more than a replay can hand on; the
        // request over the limit is refused here with its line.
        if (f.accessibility.size() >= kMaxAccessibilityRequests)
            return Bad("more accessibility requests in one frame than a replay makes (" +
                       std::to_string(kMaxAccessibilityRequests) + ")");
        f.accessibility.push_back(r);
        return Ok();
    }

    // `i` is where X would stand. No words there means an event without a position, one word or
    // more than two is an error: "12 touch-up 0" has three words and i = 3, so hasPosition becomes
    // false. e.kind must be set before the call, as the message names it.
    Status Position(const std::vector<Token>& w, size_t i, RawInputEvent& e) {
        if (w.size() == i) {
            e.hasPosition = false;
            return Ok();
        }
        if (w.size() != i + 2) return Bad(std::string("expected: FRAME ") + WordOf(e.kind) + " ... X Y");
        if (!FloatValue(w[i].text, true, -kMaxCoordinate, kMaxCoordinate, e.position.x) ||
            !FloatValue(w[i + 1].text, true, -kMaxCoordinate, kMaxCoordinate, e.position.y))
            return Bad("'" + w[i].text + " " + w[i + 1].text + "' is not a screen position");
        return Ok();
    }

    Status Input(const std::vector<Token>& w, RawInputKind kind, RecordedFrame& f) {
        RawInputEvent e;
        e.kind = kind;
        e.hasPosition = true;
        if (kind == RawInputKind::KeyDown || kind == RawInputKind::KeyUp) {
            if (w.size() != 3) return Bad(std::string("expected: FRAME ") + WordOf(kind) + " KEY");
            e.id = KeyIndex(w[2].text);
            if (e.id < 0) return Bad("'" + w[2].text + "' is not a key name");
            e.hasPosition = false;
        } else if (kind == RawInputKind::MouseMove) {
            // Position alone would accept a line without coordinates. A mouse move is nothing but
            // its position, so the count is fixed here.
            if (w.size() != 4) return Bad("expected: FRAME mouse-move X Y");
            if (Status st = Position(w, 2, e)) return st;
        } else {
            long long id = 0;
            if (w.size() < 3) return Bad(std::string("expected: FRAME ") + WordOf(kind) + (IsTouch(kind) ? " FINGER" : " BUTTON") + " X Y");
            // A finger number may be any int, also a negative one, while a mouse button is 0, 1 or
            // 2.
            if (IsTouch(kind) ? !Int(w[2].text, INT_MIN, INT_MAX, id) : !Int(w[2].text, 0, 2, id))
                return Bad("'" + w[2].text + "' is not " + (IsTouch(kind) ? "a finger number" : "a mouse button (0 to 2)"));
            e.id = static_cast<int>(id);
            if (Status st = Position(w, 3, e)) return st;
        }
        // The same capacity as the live queue, so every event of a recorded frame has room in it.
        if (f.queue.size() >= InputQueue::kCapacity)
            return Bad("more input in one frame than the input queue holds (" + std::to_string(InputQueue::kCapacity) + ")");
        f.setsQueue = true;
        f.queue.push_back(e);
        return Ok();
    }

    Status Value(const std::vector<Token>& w) {
        if (w.size() != 4 || !w[1].quoted) return Bad("expected: value \"KEY\" int|float|string VALUE");
        const std::string& key = w[1].text;
        if (key.size() > limits::kStoredStringBytes || (w[3].quoted && w[3].text.size() > limits::kStoredStringBytes))
            return Bad("a saved value longer than the limit of " + std::to_string(limits::kStoredStringBytes) + " bytes");
        // insert reports whether the key was new, so a second value for a key is an error instead
        // of silently replacing the first.
        if (!keys_.insert(key).second) return Bad("the value of \"" + key + "\" is given twice");
        const std::string& kind = w[2].text;
        PrefValue value;
        // The index names the alternative outright, so the stored type follows the word in the
        // line: "float 1" stays a float and does not become an int.
        if (kind == "int") {
            long long i = 0;
            if (w[3].quoted || !Int(w[3].text, INT_MIN, INT_MAX, i)) return Bad("'" + w[3].text + "' is not an int");
            value = PrefValue(std::in_place_index<0>, static_cast<int>(i));
        } else if (kind == "float") {
            float x = 0;
            if (w[3].quoted || !FloatValue(w[3].text, false, 0, 0, x)) return Bad("'" + w[3].text + "' is not a float");
            value = PrefValue(std::in_place_index<1>, x);
        } else if (kind == "string") {
            if (!w[3].quoted) return Bad("a string value is in double quotes");
            value = PrefValue(std::in_place_index<2>, w[3].text);
        } else {
            return Bad("'" + kind + "' is not a kind of value (int, float, string)");
        }
        r_.startValues.emplace_back(key, std::move(value));
        return Ok();
    }

    std::string file_;
    // Counts from 1 and is set before a line is parsed, since Where puts it in the messages.
    int line_ = 0;
    Recording r_;
    std::set<std::string, std::less<>> keys_;  // of the value lines
    double frameTime_ = 0;  // from the frame counted last on
    uint64_t counted_ = 0;  // frames whose time is in elapsed_
    double elapsed_ = 0;
};

}  // namespace

Result<Recording> ParseRecording(std::string_view text, const std::string& file) { return Parser(file).Run(text); }

Result<Recording> ReadRecording(const FileSource& files, const std::string& path) {
    auto text = files.Read(path);
    if (!text) return text.error();
    // This source hands over the whole text at once, so its size can be tested only afterwards.
    // The overload for disk files passes the limit to the read itself.
    if (text->size() > limits::kRecordingBytes)
        return Fail("larger than the limit of " + std::to_string(limits::kRecordingBytes) + " bytes for a recording", "", path);
    return ParseRecording(*text, path);
}

Result<Recording> ReadRecording(const DiskFiles&, const std::string& path) {
    auto text = ReadFileBounded(path, limits::kRecordingBytes, "a recording");
    if (!text) return text.error();
    return ParseRecording(*text, path);
}

namespace {

// Hashes the files in the order List gives them, so the result depends on that order as well as on
// paths and bytes. `read` is the only thing the two ContentHash overloads do differently.
template <class ReadFile>
Result<uint64_t> HashFiles(const FileSource& files, const std::string& dir, ReadFile read) {
    auto list = files.List(dir, "");
    if (!list) return list.error();
    if (list->size() > limits::kContentFiles)
        return Fail("more files than the limit of " + std::to_string(limits::kContentFiles) + " in a content folder", "", dir);
    // The 64-bit FNV-1a hash: each byte is XORed in, then the sum is multiplied by the prime.
    // Changing a constant or the order of the two steps would make the hashes in existing
    // recordings match no content.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&](const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    size_t total = 0;
    for (const std::string& path : *list) {
        std::string_view rel = path;
        // Only the path below the folder counts, so the same content hashes the same wherever it
        // lies: with dir "content", "content/a.txt" is mixed in as "a.txt".
        if (rel.compare(0, dir.size(), dir) == 0) rel.remove_prefix(dir.size());
        while (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
        Result<std::string> bytes = read(path);
        if (!bytes) return bytes.error();
        // Needed for the general source, whose Read is given no limit; a disk read already had
        // this one.
        if (bytes->size() > limits::kContentFileBytes)
            return Fail("larger than the limit of " + std::to_string(limits::kContentFileBytes) + " bytes for a content file", "", path);
        total += bytes->size();
        if (total > limits::kContentTotalBytes)
            return Fail("the files hold more than the limit of " + std::to_string(limits::kContentTotalBytes) +
                            " bytes for a content folder", "", dir);
        // The path and the size first, so no two sets of files run together the same way.
        mix(rel.data(), rel.size());
        mix("", 1);
        unsigned char size[8];
        // Written low byte first whatever the machine's own order: a size of 300 gives 44, 1 and
        // six zeros. The cast to 64 bits comes before the shift, which goes up to 56 and would be
        // undefined on a 32-bit size_t.
        for (int i = 0; i < 8; ++i) size[i] = static_cast<unsigned char>(static_cast<uint64_t>(bytes->size()) >> (8 * i));
        mix(size, sizeof size);
        mix(bytes->data(), bytes->size());
    }
    return h;
}

}  // namespace

Result<uint64_t> ContentHash(const FileSource& files, const std::string& dir) {
    return HashFiles(files, dir, [&](const std::string& path) { return files.Read(path); });
}

Result<uint64_t> ContentHash(const DiskFiles& files, const std::string& dir) {
    return HashFiles(files, dir, [](const std::string& path) {
        return ReadFileBounded(path, limits::kContentFileBytes, "a content file");
    });
}

// Always 16 lower-case digits, with leading zeros, as the header's content= field demands.
std::string HashText(uint64_t hash) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

// The counterpart of Header: it writes the five fields that one requires. The line comes back
// without its newline, which the caller must add, or Run takes the text as cut off.
std::string RecordingHeader(const Recording& r) {
    return std::string(kMagic) + " " + std::to_string(kRecordingVersion) + " seed=" + std::to_string(r.seed) +
           " frame-time=" + Float(r.frameTime) + " screen=" + std::to_string(r.screenWidth) + "x" +
           std::to_string(r.screenHeight) + " content=" + HashText(r.contentHash) +
           " store=" + (r.freshStore ? "fresh" : "saved");
}

std::string StartValueLine(std::string_view key, const PrefValue& value) {
    std::string out = "value " + Quote(key);
    if (const int* i = std::get_if<int>(&value)) out += " int " + std::to_string(*i);
    else if (const float* f = std::get_if<float>(&value)) out += " float " + Float(*f);
    else out += " string " + Quote(std::get<std::string>(value));
    return out;
}

std::string AccessibilityLine(uint64_t frame, const Accessibility::Request& r) {
    const std::string f = std::to_string(frame);
    switch (r.kind) {
        case Accessibility::Request::Kind::FocusNext: return f + " a11y-focus-next";
        case Accessibility::Request::Kind::FocusPrevious: return f + " a11y-focus-previous";
        // Breaks out to the return below the switch, which adds the element id that only this
        // request carries.
        case Accessibility::Request::Kind::Activate: break;
    }
    return f + " a11y-activate " + std::to_string(r.id);
}

std::string InputLine(uint64_t frame, const RawInputEvent& e) {
    std::string out = std::to_string(frame) + " " + WordOf(e.kind);
    // Keys are written by name, not by number, and Input turns the name back with KeyIndex.
    if (e.kind == RawInputKind::KeyDown || e.kind == RawInputKind::KeyUp) return out + " " + std::string(KeyName(e.id));
    if (e.kind != RawInputKind::MouseMove) out += " " + std::to_string(e.id);
    // A mouse move gets its coordinates even when hasPosition is false, because Input refuses the
    // line without them. Other events without a position end after the id. A finger 0 pressed at
    // 100.5, 200 in frame 12 reads: 12 touch-down 0 100.5 200
    if (e.hasPosition || e.kind == RawInputKind::MouseMove)
        out += " " + Float(e.position.x) + " " + Float(e.position.y);
    return out;
}

}  // namespace mw
