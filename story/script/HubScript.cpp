/*
 * Compiles a hub script into one document whose records are an AnimationClip for each briefing.
 * Run splits the text into lines and hands them to Statement, which checks each one and adds to
 * the latest briefing, moving that briefing's clock on; when all are read, Clip turns each
 * briefing into curves and events. Order matters: the hub line comes first, the officer is named
 * before he speaks, and a briefing is opened before anything goes into it. The first fault ends
 * the compile with an error that carries its line and column.
 */
#include "story/script/HubScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "story/script/ScriptText.h"

namespace mw::script {
namespace {

// A line takes 0.3 s of the clip (its wait a tenth after it); a direction
// 0.2 s; the clip starts 0.2 s in and ends 0.2 s after the way on.
constexpr double kFirst = 0.2, kLine = 0.3, kWait = 0.1, kDirection = 0.2;

// Takes off the binary noise of summed tenths: 0.2 + 0.1 is 0.30000000000000004 in a double and is
// written as 0.3.
double Round4(double t) { return std::round(t * 10000.0) / 10000.0; }

struct Zoom {
    std::string path;
    double scale = 1;
    // ReadZoom sets these in pairs and refuses one pair without the other, so either all four are
    // set or none, and Clip tests x alone.
    std::optional<double> x0, y0, x, y;
    double back = 1, home = 0.6;  // seconds before the end: zooming out begins, and ends
    std::string at;
};

struct Shown {
    std::string path;
    double time = 0;
    std::string at;
};

// The clock t is where the next line or direction lands. Once next is set the briefing is closed,
// and only an officer or a new briefing may follow.
struct Briefing {
    std::string clip;
    std::string at;
    double t = kFirst;
    std::vector<Value> events;
    std::vector<Zoom> zooms;
    std::vector<Shown> shown;
    bool next = false;
};

class Hub {
public:
    explicit Hub(const std::string& file) : file_(file) {}

    Result<std::vector<Value>> Run(std::string_view text) {
        std::string error;
        auto lines = SplitLines(text, error);
        if (!error.empty()) {
            // The error text is taken to begin with its place, so "3:7: message" splits at the
            // first colon followed by a space, into place 3:7 and the message.
            size_t colon = error.find(": ");
            return Fail(error.substr(colon + 2), error.substr(0, colon), file_);
        }
        for (const SourceLine& line : lines) {
            line_ = &line;
            if (Status s = Statement(line)) return *s;
        }
        // An empty script ends here too, since no statement was there to ask for the hub line.
        if (briefings_.empty()) return Fail("the hub has no briefing; add one with: briefing CLIP", "1:1", file_);
        Value doc = Value::Object("");
        Value records = Value::Array("1:1");
        // Clip moves the events out of the briefing, so each briefing can be turned into a clip
        // once.
        for (Briefing& b : briefings_) records.Push(Clip(b));
        doc.Set("records", std::move(records));
        std::vector<Value> out;
        out.push_back(std::move(doc));
        return out;
    }

private:
    std::string Place(const Token& t) const { return std::to_string(line_->number) + ":" + std::to_string(t.column); }
    Error At(const Token& t, std::string message) const { return Fail(std::move(message), Place(t), file_); }

    // Word i must be a number to its last character and finite: "12px", "inf" and "nan" are
    // refused. When the word is missing the error points at the last word there is, so t must not
    // be empty.
    Result<double> Number(const std::vector<Token>& t, size_t i) const {
        if (i >= t.size()) return At(t.back(), "a number is missing after '" + t.back().text + "'");
        char* end = nullptr;
        double d = std::strtod(t[i].text.c_str(), &end);
        if (t[i].text.empty() || end != t[i].text.c_str() + t[i].text.size() || !std::isfinite(d))
            return At(t[i], "expected a number, not '" + t[i].text + "'");
        return d;
    }

    Value Event(double time, const char* function, const std::string& at) {
        Value e = Value::Object(at);
        e.Set("time", Value::Number(Round4(time), false, at));
        e.Set("function", Value::String(function, at));
        return e;
    }

    // Returns an error, or Ok, which tests as false. The tests run from the least context needed
    // to the most: the hub line, a spoken line, then officer and briefing, which need no open
    // briefing, and last the directions, which do.
    Status Statement(const SourceLine& line) {
        const auto& t = line.tokens;
        const std::string& w = t[0].text;
        if (id_.empty()) {
            if (w != "hub" || t.size() < 2) return At(t[0], "a hub script begins with: hub ID");
            // What matters later is that this is set, which lets the other statements through; the
            // id does not go into the clips.
            id_ = t[1].text;
            return Ok();
        }
        if (line.dialogue) {
            if (t[0].text != officer_)
                return At(t[0], "no one called '" + t[0].text + "' briefs here" +
                                    (officer_.empty() ? "; name the officer first: officer NAME"
                                                      : DidYouMean(t[0].text, {officer_})));
            // The speaker is the first token and the words are the last; a thought has one more
            // between them, which is why the words are read with t.back() below.
            if (t.size() == 3) return At(t[1], "the officer speaks his briefing; a thought is not shown here");
            Briefing* b = Current();
            if (!b) return At(t[0], "a line belongs in a briefing; begin one with: briefing CLIP");
            if (b->next) return At(t[0], "the briefing has gone on to the next level already; this comes too late");
            // The first line of a briefing starts at 0.2 and waits for input at 0.3, and the clock
            // moves to 0.5 for what follows.
            Value start = Event(b->t, "StartDialogue", Place(t[0]));
            start.Set("string", Value::String(t.back().text, Place(t[0])));
            b->events.push_back(std::move(start));
            b->events.push_back(Event(b->t + kWait, "WaitForInput", Place(t.back())));  // a place of its own
            b->t += kLine;
            return Ok();
        }
        if (w == "officer") {
            if (t.size() != 2) return At(t[0], "write: officer NAME");
            officer_ = t[1].text;
            return Ok();
        }
        if (w == "briefing") {
            if (t.size() != 2) return At(t[0], "write: briefing CLIP (the id of the hub timeline's clip)");
            Briefing b;
            b.clip = t[1].text;
            b.at = Place(t[1]);
            briefings_.push_back(std::move(b));
            return Ok();
        }
        Briefing* b = Current();
        if (!b) return At(t[0], "'" + w + "' belongs in a briefing; begin one with: briefing CLIP");
        if (b->next) return At(t[0], "the briefing has gone on to the next level already; this comes too late");
        if (w == "discard" || w == "do") {
            // For do this is a placeholder, replaced below once the function's name is known to be
            // there.
            Value e = Event(b->t, w == "discard" ? "DiscardPicture" : "", Place(t[0]));
            size_t i = 1;
            if (w == "do") {
                if (t.size() < 2) return At(t[0], "write: do FUNCTION [int=N]");
                e = Event(b->t, t[1].text.c_str(), Place(t[0]));
                i = 2;
            }
            if (w == "discard") {
                // A missing number ends the statement here, so Place(t[1]) further down has a word
                // to point at.
                auto n = Number(t, 1);
                if (!n) return n.error();
                e.Set("int", Value::Number(*n, true, Place(t[1])));
            } else if (i < t.size()) {
                if (t[i].text.rfind("int=", 0) != 0) return At(t[i], "expected int=N here");
                // The part after int= is checked as a word of its own, with its column moved on by
                // four, so a fault in int=x at column 9 is reported at column 13.
                std::vector<Token> one{{t[i].text.substr(4), t[i].column + 4, false}};
                auto n = Number(one, 0);
                if (!n) return n.error();
                e.Set("int", Value::Number(*n, true, Place(t[i])));
            }
            b->events.push_back(std::move(e));
            b->t += kDirection;
            return Ok();
        }
        if (w == "next") {
            if (t.size() != 2 || t[1].text != "level") return At(t[0], "write: next level");
            // The clock is not moved. After a single line it stands at 0.5, so the way on is at
            // 0.7, and the clip, 0.4 longer than the clock, ends at 0.9.
            b->events.push_back(Event(b->t + kDirection, "GoToNextLevel", Place(t[0])));
            b->next = true;
            return Ok();
        }
        if (w == "sound" || w == "music") {
            // As in a level: at the moment of what follows, taking none of its own.
            if (t.size() != 2) return At(t[0], w == "sound" ? "write: sound ID" : "write: music ID, or music off");
            // Only music knows the word off; "sound off" plays a sound whose id is off.
            const bool off = w == "music" && t[1].text == "off";
            Value e = Event(b->t, w == "sound" ? "PlaySound" : off ? "StopMusic" : "PlayMusic", Place(t[0]));
            if (!off) e.Set("object", Value::String(t[1].text, Place(t[1])));
            b->events.push_back(std::move(e));
            return Ok();
        }
        if (w == "show") {
            if (t.size() != 4 || t[2].text != "at") return At(t[0], "write: show PATH at SECONDS");
            auto s = Number(t, 3);
            if (!s) return s.error();
            // SECONDS counts from the start of the clip, wherever the statement stands among the
            // lines, and the clock stays as it is.
            b->shown.push_back({t[1].text, *s, Place(t[0])});
            return Ok();
        }
        if (w == "zoom") return ReadZoom(*b, t);
        return At(t[0], "no hub statement '" + w + "'" +
                            DidYouMean(w, {"hub", "officer", "briefing", "zoom", "show", "discard", "do", "sound", "music", "next"}));
    }

    // zoom PATH SCALE [from X Y to X Y] until BACK HOME
    Status ReadZoom(Briefing& b, const std::vector<Token>& t) {
        if (t.size() < 3) return At(t[0], "write: zoom PATH SCALE [from X Y to X Y] until BACK HOME");
        Zoom z;
        z.path = t[1].text;
        z.at = Place(t[0]);
        auto scale = Number(t, 2);
        if (!scale) return scale.error();
        z.scale = *scale;
        // Each clause is a keyword and two numbers, so they may come in any order, and a repeated
        // one replaces the earlier. The numbers are read before the keyword is looked at, so a bad
        // number is reported first. Without until, the defaults 1 and 0.6 stand.
        for (size_t i = 3; i < t.size(); i += 3) {
            auto a = Number(t, i + 1);
            if (!a) return a.error();
            auto c = Number(t, i + 2);
            if (!c) return c.error();
            if (t[i].text == "from") z.x0 = *a, z.y0 = *c;
            else if (t[i].text == "to") z.x = *a, z.y = *c;
            else if (t[i].text == "until") z.back = *a, z.home = *c;
            else return At(t[i], "expected from, to or until here, not '" + t[i].text + "'");
        }
        if (z.x0.has_value() != z.x.has_value()) return At(t[0], "a zoom that moves says both: from X Y to X Y");
        b.zooms.push_back(std::move(z));
        return Ok();
    }

    // The pointer goes into a vector that a new briefing can reallocate, so Statement asks for it
    // anew on each line and does not keep it.
    Briefing* Current() { return briefings_.empty() ? nullptr : &briefings_.back(); }

    Value Clip(Briefing& b) {
        // Nodes that no statement of their own stands for carry the place of the briefing's clip
        // id.
        const std::string& p = b.at;
        Value c = Value::Object(p);
        c.Set("type", Value::String("AnimationClip", p));
        c.Set("id", Value::String(b.clip, p));
        const double end = b.t;  // after the last line or direction
        c.Set("length", Value::Number(Round4(end + 2 * kDirection), false, p));
        Value curves = Value::Array(p);
        auto curve = [&](const std::string& path, const char* property, std::vector<std::pair<double, double>> keys,
                         const std::string& at) {
            Value v = Value::Object(at);
            v.Set("path", Value::String(path, at));
            v.Set("property", Value::String(property, at));
            Value ks = Value::Array(at);
            for (auto [time, value] : keys) {
                Value k = Value::Array(at);
                k.Push(Value::Number(Round4(time), false, at));
                k.Push(Value::Number(value, false, at));
                ks.Push(std::move(k));
            }
            v.Set("keys", std::move(ks));
            curves.Push(std::move(v));
        };
        // In over 0.3 s, held, and back out before the briefing ends.
        auto near = [&](double from, double to, const Zoom& z) {
            // With six lines end is 2.0, and a zoom to 1.35 with the default until has the keys 1
            // at 0, 1.35 at 0.3, 1.35 at 1.0 and 1 at 1.4. The times rise as long as end - back is
            // past 0.3 and back is greater than home.
            return std::vector<std::pair<double, double>>{{0, from}, {0.3, to}, {end - z.back, to}, {end - z.home, from}};
        };
        for (const Zoom& z : b.zooms) {
            curve(z.path, "localScale.x", near(1, z.scale, z), z.at);
            curve(z.path, "localScale.y", near(1, z.scale, z), z.at);
            if (z.x) {
                curve(z.path, "localPosition.x", near(*z.x0, *z.x, z), z.at);
                curve(z.path, "localPosition.y", near(*z.y0, *z.y, z), z.at);
            }
        }
        // Off from the start and on at its time: "show PATH at 1.5" gives the keys 0 at 0 and 1 at
        // 1.5.
        for (const Shown& s : b.shown) curve(s.path, "active", {{0, 0}, {s.time, 1}}, s.at);
        // A briefing without zoom or show gets no curves member, while events is written even when
        // it is empty.
        if (!curves.items().empty()) c.Set("curves", std::move(curves));
        Value events = Value::Array(p);
        for (Value& e : b.events) events.Push(std::move(e));
        c.Set("events", std::move(events));
        return c;
    }

    // Held by reference, so the string must outlive this object, as it does in CompileHubScript.
    const std::string& file_;
    // Set by Run before each Statement, because tokens know their column but Place needs the line
    // too. It points into a vector local to Run.
    const SourceLine* line_ = nullptr;
    std::string id_, officer_;
    std::vector<Briefing> briefings_;
};

}  // namespace

bool IsHubScript(std::string_view text) {
    // Only up to the first statement: a fault further on is reported the same
    // way by either compiler.
    for (size_t end = 0; end <= text.size(); ++end) {
        // Each turn splits the text from its start to the next line end, so "\nhub a" is tried
        // first as an empty text and then whole. With no line end left, npos is cut to the text's
        // size and this is the last turn.
        end = std::min(text.find('\n', end), text.size());
        std::string error;
        auto lines = SplitLines(text.substr(0, end), error);
        if (!error.empty()) return false;
        if (!lines.empty()) return !lines[0].dialogue && lines[0].tokens[0].text == "hub";
    }
    return false;
}

Result<std::vector<Value>> CompileHubScript(std::string_view text, const std::string& file) {
    Hub h(file);
    return h.Run(text);
}

}  // namespace mw::script
