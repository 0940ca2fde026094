/*
 * Turns one LookResult into a report for people or into JSON, without changing it. The text groups
 * findings by level, then adds the search's own stalls and cut-short levels and a closing summary,
 * while the JSON keeps the findings in their given order and leaves the stalls out.
 */
#include <cstdio>
#include <map>

#include "frontends/tools/look/Looker.h"
#include "platform/log/Trace.h"

namespace mw::look {
namespace {

std::string Joined(const std::vector<std::string>& path) {
    if (path.empty()) return "(from the level's start)";
    std::string s;
    for (const std::string& p : path) s += (s.empty() ? "" : ", ") + p;
    return s;
}

// Callers put no quotes around the result, so the JSON relies on EscapeJson to supply them.
std::string Str(std::string_view s) { return Trace::EscapeJson(s); }

}  // namespace

std::string LookReportText(const LookResult& r) {
    std::string out;
    // The map puts levels in ascending order, and findings keep their order within each. It points
    // into r.findings, so nothing is copied.
    std::map<int, std::vector<const LookFinding*>> byLevel;
    for (const LookFinding& f : r.findings) byLevel[f.level].push_back(&f);
    for (const auto& [level, list] : byLevel) {
        out += "LVL " + std::to_string(level) + ": " + std::to_string(list.size()) + (list.size() == 1 ? " finding\n" : " findings\n");
        for (const LookFinding* f : list) {
            out += "  " + f->kind + ": " + f->message + "\n";
            if (!f->file.empty()) out += "    change: " + f->file + ": " + f->where + "\n";
            out += "    seen " + f->moment;
            // The count includes the moment just shown: 3 prints "and 2 more moments".
            if (f->count > 1) out += " (and " + std::to_string(f->count - 1) + " more moments)";
            out += "\n    path: " + Joined(f->path) + "\n";
        }
    }
    // These come from the search, not from r.findings, so the summary's count of findings does not
    // include them.
    for (const explore::LevelReport& l : r.explored.levels) {
        if (l.cutShort) out += "LVL " + std::to_string(l.number) + ": the budget cut the search short\n";
        for (const explore::Finding& s : l.stalls) out += "LVL " + std::to_string(l.number) + ": stall: " + s.message + "\n";
    }
    char tail[160];
    // The ", ok" follows r.Failed(), not the number of findings printed before it.
    std::snprintf(tail, sizeof tail, "looked at %d moments of %zu levels in %.1f s: %zu findings%s\n", r.moments,
                  r.explored.levels.size(), r.explored.wallSeconds, r.findings.size(), r.Failed() ? "" : ", ok");
    return out + tail;
}

// `cutShort` here covers the whole search, where the text names each level that was cut.
std::string LookReportJson(const LookResult& r) {
    std::string out = "{\"moments\":" + std::to_string(r.moments) + ",\"cutShort\":" + (r.explored.cutShort ? "true" : "false") +
                      ",\"findings\":[";
    for (size_t i = 0; i < r.findings.size(); ++i) {
        const LookFinding& f = r.findings[i];
        out += (i ? "," : "");
        out += "{\"kind\":" + Str(f.kind) + ",\"message\":" + Str(f.message) + ",\"file\":" + Str(f.file) +
               ",\"where\":" + Str(f.where) + ",\"level\":" + std::to_string(f.level) + ",\"moment\":" + Str(f.moment) +
               ",\"count\":" + std::to_string(f.count) + ",\"path\":[";
        for (size_t k = 0; k < f.path.size(); ++k) out += (k ? "," : "") + Str(f.path[k]);
        out += "]}";
    }
    return out + "]}\n";
}

}  // namespace mw::look
