/*
 * Turns a written moment into a NamedMoment and tells a run on which frame to stop for it. Parse
 * takes the seconds off the end first, then picks the kind by its prefix. While the game plays,
 * the trace sink counts matching lines and decisions and only raises a flag; Reached, called after
 * the frame, turns that flag into a stop time. Beats are found in Reached itself, by comparing the
 * current beat with the one seen at the call before.
 */
#include "frontends/tools/moments/NamedMoment.h"

#include <charconv>
#include <vector>

#include "frontends/host/GameHost.h"
#include "platform/log/Trace.h"
#include "story/Level.h"
#include "story/StoryRecords.h"

namespace mw {
namespace {

// Time for what a moment shows to settle: a decision's buttons slide in.
constexpr float kDecisionSettle = 0.6f;

// The whole text must be the number: "3x" stops before its end and "0" is below 1, so both fail.
// `out` may already be overwritten when this returns false.
bool ParseInt(std::string_view s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 1;
}

// strtod needs a terminated string, hence the copy. `!(v >= 0)` also refuses NaN, and the upper
// bound of one day refuses infinity.
bool ParseSeconds(std::string_view s, float& out) {
    std::string copy(s);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (copy.empty() || *end || !(v >= 0) || v > 86400) return false;
    out = static_cast<float>(v);
    return true;
}

std::string TraceText(const TraceFields& fields, const char* key) {
    for (const auto& [k, v] : fields)
        if (k == key)
            if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return "";
}

// Matches the full id or its end after a '/': "yuck" fits "l01/yuck" but not "l01/xyuck". The size
// check comes first so that the subtractions cannot wrap below zero.
bool BeatIs(const ScriptableLevel* beat, const std::string& name) {
    if (!beat) return false;
    const std::string& id = beat->id;
    return id == name || (id.size() > name.size() && id.compare(id.size() - name.size(), name.size(), name) == 0 &&
                          id[id.size() - name.size() - 1] == '/');
}

const char* kForms =
    "line:TEXT, line:N@BEAT, decision, decision:N or beat:BEAT, each maybe ending in +SECONDS, or a number of seconds";

}  // namespace

// Looks at the prefix only, so "decisions" passes here and is then refused by Parse with a
// message.
bool NamedMoment::Looks(const std::string& text) {
    for (const char* p : {"line:", "decision", "beat:"})
        if (text.rfind(p, 0) == 0) return true;
    return false;
}

Result<NamedMoment> NamedMoment::Parse(const std::string& written) {
    NamedMoment m;
    m.written = written;
    std::string body = written;
    auto bad = [&](const std::string& why) { return Fail("'" + written + "' names no moment: " + why + " (" + kForms + ")"); };
    // "+SECONDS" at the end; a line's text may hold a '+' of its own, so only a number after the last one counts.
    if (size_t plus = body.rfind('+'); plus != std::string::npos && plus > 0) {
        float after = 0;
        if (ParseSeconds(std::string_view(body).substr(plus + 1), after)) {
            m.after = after;
            body.resize(plus);
        }
    }
    if (body.rfind("line:", 0) == 0) {
        const std::string rest = body.substr(5);
        if (rest.empty()) return bad("a line needs its text or N@BEAT");
        const size_t at = rest.find('@');
        int n = 0;
        // Without a number from 1 before the first '@' and a beat after it, the whole rest is the
        // line's text: "line:me@home" looks for "me@home".
        if (at != std::string::npos && ParseInt(std::string_view(rest).substr(0, at), n) && at + 1 < rest.size()) {
            m.kind = Kind::LineInBeat;
            m.count = n;
            m.text = rest.substr(at + 1);
        } else {
            m.kind = Kind::Line;
            m.text = rest;
        }
        return m;
    }
    if (body == "decision" || body.rfind("decision:", 0) == 0) {
        m.kind = Kind::Decision;
        // "decision" alone has 8 characters and keeps the count of 1. Anything longer has a colon
        // at index 8, so "decision:" with nothing after it is an error.
        if (body.size() > 8 && !ParseInt(std::string_view(body).substr(9), m.count))
            return bad("decision:N counts decisions from 1");
        return m;
    }
    if (body.rfind("beat:", 0) == 0) {
        m.kind = Kind::Beat;
        m.text = body.substr(5);
        if (m.text.empty()) return bad("a beat needs its name");
        return m;
    }
    return bad("unknown kind of moment");
}

struct MomentWatch::Impl {
    GameHost& host;
    NamedMoment moment;
    int seen = 0;
    bool hit = false;          // the moment happened in the frame just played
    const ScriptableLevel* lastBeat = nullptr;
    // Empty until the moment has happened; once set, neither the sink nor the beat check looks
    // further.
    std::optional<double> stopAt;
};

MomentWatch::MomentWatch(GameHost& host, NamedMoment moment) : impl_(new Impl{host, std::move(moment)}) {
    // The sink keeps a plain pointer to the Impl on the heap. The destructor's body clears the
    // sink before impl_ is released, so the pointer does not outlive what it points at.
    Impl* impl = impl_.get();
    Trace::SetSink([impl](std::string_view kind, const TraceFields& fields) {
        const NamedMoment& m = impl->moment;
        if (impl->stopAt) return;
        if (m.kind == NamedMoment::Kind::Line && kind == "line_shown") {
            // `seen` grows only when the text matches, and the flag is raised exactly at the N-th
            // match.
            if (TraceText(fields, "text").find(m.text) != std::string::npos && ++impl->seen == m.count) impl->hit = true;
        } else if (m.kind == NamedMoment::Kind::LineInBeat && kind == "line_shown") {
            const Level* level = Level::instance.get();
            if (level && BeatIs(level->currentScriptableLevel, m.text) && ++impl->seen == m.count) impl->hit = true;
        } else if (m.kind == NamedMoment::Kind::Decision && kind == "options") {
            if (++impl->seen == m.count) impl->hit = true;
        }
    });
}

MomentWatch::~MomentWatch() { Trace::SetSink(nullptr); }

bool MomentWatch::Reached() {
    Impl& impl = *impl_;
    const double now = impl.host.engine().clock().unscaledTime;
    if (!impl.stopAt && impl.moment.kind == NamedMoment::Kind::Beat) {
        const Level* level = Level::instance.get();
        const ScriptableLevel* beat = level ? level->currentScriptableLevel : nullptr;
        // Only a change of beat counts. lastBeat starts as null, so a beat already current at the
        // first call counts as just begun.
        if (beat != impl.lastBeat && BeatIs(beat, impl.moment.text)) impl.hit = true;
        impl.lastBeat = beat;
    }
    if (impl.hit && !impl.stopAt) {
        at_ = now;
        const float settle = impl.moment.kind == NamedMoment::Kind::Decision ? kDecisionSettle : 0;
        // With "decision+1.5" seen at 12.0 the stop is at 12.0 + 0.6 + 1.5 = 14.1, while at()
        // stays 12.0.
        impl.stopAt = now + settle + impl.moment.after;
    }
    // The small tolerance keeps rounding in the sum from costing one more frame. With nothing to
    // wait for, this is true in the same call that saw the moment.
    return impl.stopAt && now + 1e-6 >= *impl.stopAt;
}

}  // namespace mw
