/*
 * Writes an exploration's result as readable text or as JSON. Both forms walk the levels in the
 * order they were explored and take the verdict from the same Failed() calls, so they can't
 * disagree on it. The text skips lists that are empty and prints no path for warnings, while the
 * JSON writes every list, even an empty one, and keeps the path of each finding.
 */
#include "frontends/tools/explore/ExploreReport.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace mw::explore {
namespace {

// Rounds to one decimal, so 12.34 becomes "12.3 s"; snprintf cuts off anything that would not fit
// the buffer.
std::string Seconds(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f s", s);
    return b;
}

// Gives a prefix ready to stand before a message: "file: where: ", or "file: " when only the file
// is known. Without a file it is empty, even if a where is set.
std::string At(const Place& p) {
    if (p.file.empty()) return "";
    return p.file + (p.where.empty() ? "" : ": " + p.where) + ": ";
}

// Two steps give "first > second". An empty path means no choice had been made yet.
std::string Path(const std::vector<std::string>& path) {
    if (path.empty()) return "(from the start)";
    std::string out;
    for (const std::string& s : path) out += (out.empty() ? "" : " > ") + s;
    return out;
}

// A transition's text is quoted because it is text from the game; other kinds get theirs in
// brackets, as in "won (then the hub)".
std::string EndingText(const Ending& e) {
    if (e.text.empty()) return e.kind;
    return e.kind + (e.kind == "transition" ? " \"" + e.text + "\"" : " (" + e.text + ")");
}

// The path shown is that of the first time the message was met; repeats only raise the count, so
// three give "(3 times)".
void Findings(std::string& out, const char* title, const std::vector<Finding>& list, bool withPath) {
    for (const Finding& f : list) {
        out += "  " + std::string(title) + ": " + At(f.place) + f.message;
        if (f.count > 1) out += " (" + std::to_string(f.count) + " times)";
        out += "\n";
        if (withPath) out += "    after: " + Path(f.path) + "\n";
    }
}

nlohmann::json FindingsJson(const std::vector<Finding>& list) {
    // Made as an array from the start, because a default json value is null and an empty list
    // would then be written as null instead of [].
    nlohmann::json a = nlohmann::json::array();
    for (const Finding& f : list)
        a.push_back({{"message", f.message}, {"file", f.place.file}, {"where", f.place.where}, {"path", f.path},
                     {"count", f.count}});
    return a;
}

}  // namespace

std::string ReportText(const ExploreResult& r) {
    std::string out;
    for (const LevelReport& l : r.levels) {
        out += "level " + std::to_string(l.number) + " (" + (l.templateId.empty() ? "?" : l.templateId) + ", " +
               (l.place.file.empty() ? "no file" : l.place.file) + "): " + (l.Failed() ? "FAIL" : "ok") + "\n";
        std::string endings;
        for (const Ending& e : l.endings) endings += (endings.empty() ? "" : ", ") + EndingText(e);
        out += "  endings: " + (endings.empty() ? std::string("none") : endings) + "\n";
        // This can follow a list of endings: a level whose one ending is "lost" still has no way
        // on.
        if (!l.HasWayOn()) out += "  no way to win: no path ends won, with a transition text or at the hub\n";
        // The total is the sum of both lists, as each beat of the level is in exactly one of them:
        // 4 reached and 2 never reached print as "4 of 6".
        out += "  beats reached " + std::to_string(l.beatsReached.size()) + " of " +
               std::to_string(l.beatsReached.size() + l.beatsNeverReached.size()) + ", lines " +
               std::to_string(l.linesReached) + " of " + std::to_string(l.linesTotal) + "; " +
               std::to_string(l.states) + " waits, " + std::to_string(l.paths) + " games played; longest path " +
               Seconds(l.longestSeconds) + "\n";
        for (const BeatInfo& b : l.beatsNeverReached) out += "  beat never reached: " + At(b.place) + b.id + "\n";
        for (const LineInfo& x : l.linesNeverReached)
            out += "  line never reached: " + At(x.place) + "\"" + x.text + "\"\n";
        for (const OptionInfo& o : l.optionsNeverTaken)
            out += "  option never taken: " + At(o.place) + "\"" + o.tag + "\"\n";
        Findings(out, "stall", l.stalls, true);
        Findings(out, "error", l.errors, true);
        Findings(out, "warning", l.warnings, false);
        if (l.cutShort) out += "  cut short: the budget ended the exploration before every branch was tried\n";
    }
    // An exploration of no levels at all ends as FAIL here too.
    out += "explored " + std::to_string(r.levels.size()) + " levels of " + r.content + " in " + Seconds(r.wallSeconds) +
           ": " + (r.Failed() ? "FAIL" : "ok") + (r.cutShort ? " (cut short by the budget)" : "") + "\n";
    return out;
}

std::string ReportJson(const ExploreResult& r) {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelReport& l : r.levels) {
        nlohmann::json endings = nlohmann::json::array();
        for (const Ending& e : l.endings)
            endings.push_back({{"kind", e.kind}, {"text", e.text}, {"seconds", e.seconds}, {"path", e.path}});
        nlohmann::json reached = nlohmann::json::array(), never = nlohmann::json::array();
        for (const BeatInfo& b : l.beatsReached) reached.push_back({{"id", b.id}, {"file", b.place.file}, {"where", b.place.where}});
        for (const BeatInfo& b : l.beatsNeverReached) never.push_back({{"id", b.id}, {"file", b.place.file}, {"where", b.place.where}});
        nlohmann::json lines = nlohmann::json::array(), options = nlohmann::json::array();
        for (const LineInfo& x : l.linesNeverReached)
            lines.push_back({{"beat", x.beat}, {"index", x.index}, {"text", x.text}, {"file", x.place.file}, {"where", x.place.where}});
        for (const OptionInfo& o : l.optionsNeverTaken)
            options.push_back({{"beat", o.beat}, {"index", o.index}, {"tag", o.tag}, {"file", o.place.file}, {"where", o.place.where}});
        // Nested braces become JSON objects when each inner pair starts with a string. The keys
        // come out in alphabetical order, not in the order written here.
        levels.push_back({{"level", l.number},
                          {"template", l.templateId},
                          {"file", l.place.file},
                          {"ok", !l.Failed()},
                          {"wayOn", l.HasWayOn()},
                          {"endings", endings},
                          {"beats", {{"reached", reached}, {"neverReached", never}}},
                          {"lines", {{"total", l.linesTotal}, {"reached", l.linesReached}, {"neverReached", lines}}},
                          {"optionsNeverTaken", options},
                          {"stalls", FindingsJson(l.stalls)},
                          {"errors", FindingsJson(l.errors)},
                          {"warnings", FindingsJson(l.warnings)},
                          {"longest", {{"seconds", l.longestSeconds}, {"path", l.longestPath}}},
                          {"waits", l.states},
                          {"games", l.paths},
                          {"cutShort", l.cutShort}});
    }
    nlohmann::json doc = {{"content", r.content},
                          {"ok", !r.Failed()},
                          {"cutShort", r.cutShort},
                          {"wallSeconds", r.wallSeconds},
                          {"levels", levels}};
    // Text that isn't valid UTF-8 would make dump() throw; the replace handler puts a replacement
    // character there instead. Other non-ASCII text is written as it is, not escaped.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace mw::explore
