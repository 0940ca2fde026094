/*
 * Counts the events of a text with one JSON object a line, and writes the counts as a table or as
 * JSON. ReadFunnel gets the text within the size limit and hands it to BuildFunnel, where a
 * Builder goes through it line by line. A line either adds to the counts or leaves a reason in the
 * problems, so one bad line does not end the run. Order matters for retries, since they depend on
 * how the same level last ended. Both writers take their decisions from DecisionsInOrder.
 */
#include "frontends/tools/report/Funnel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/content/BoundedRead.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/Limits.h"

namespace mw::tools {
namespace {

// Nine digits at most keep the value inside an int, so the std::stoi calls that follow cannot
// overflow.
bool Digits(std::string_view s) {
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "005_2_Run": level 5, decision 2, choice "Run". The level has at least three digits.
bool SplitDecision(const std::string& name, int& level, int& decision, std::string& choice) {
    // For "005_2_Run" the underscores are at 3 and 5, giving "005", "2" and "Run". Only the first
    // two split the name, so in "005_2_Run_Away" the choice is "Run_Away". An empty choice or an
    // empty number is refused.
    size_t a = name.find('_');
    if (a == std::string::npos || a < 3) return false;
    size_t b = name.find('_', a + 1);
    if (b == std::string::npos || b + 1 >= name.size()) return false;
    std::string_view l(name.data(), a), d(name.data() + a + 1, b - a - 1);
    if (!Digits(l) || !Digits(d)) return false;
    level = std::stoi(std::string(l));
    decision = std::stoi(std::string(d));
    choice = name.substr(b + 1);
    return true;
}

class Builder {
public:
    explicit Builder(const std::string& file) { f_.file = file; }

    Funnel Run(std::string_view text) {
        int lineNo = 0;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t nl = text.find('\n', pos);
            // True only for text that does not end in a newline; after a final newline the loop
            // ends without another line.
            const bool last = nl == std::string_view::npos;
            std::string_view line = text.substr(pos, last ? std::string_view::npos : nl - pos);
            pos = last ? text.size() : nl + 1;
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Blank lines have already moved lineNo on, so messages give the line's place in the
            // file, but they are not counted in `lines`.
            if (std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; })) continue;
            // Each line counted here ends up in exactly one of events, skipped or cutOff, so the
            // three add up to `lines`.
            ++f_.lines;
            std::string why = Line(line);
            if (why.empty()) {
                ++f_.events;
                continue;
            }
            // Reached only when the line did not read: a complete last event counts as usual even
            // without its newline.
            if (last) {
                ++f_.cutOff;
                why = "cut off (the game stopped while writing it): " + why;
            } else {
                ++f_.skipped;
            }
            f_.problems.push_back(Fail(why, "line " + std::to_string(lineNo), f_.file));
        }
        // A member is not moved by a plain return, hence std::move. It leaves f_ emptied, so a
        // Builder is good for one Run.
        return std::move(f_);
    }

private:
    // "" when the line counted; else why it was left out.
    std::string Line(std::string_view line) {
        auto doc = ParseJson(line, f_.file);
        if (!doc) {
            // The reader counts lines inside the one line it was given.
            std::string why = doc.error().message;
            if (why.rfind("line 1, ", 0) == 0) why = why.substr(8);
            return "not JSON (" + why + ")";
        }
        if (!doc->IsObject()) return "not a JSON object";
        const Value* kind = doc->Find("kind");
        if (!kind || !kind->IsString()) return "no \"kind\" string";
        const std::string& k = kind->AsString();
        if (k == "level_start" || k == "level_complete" || k == "level_fail") {
            const Value* fields = doc->Find("fields");
            const Value* level = fields && fields->IsObject() ? fields->Find("level") : nullptr;
            // The bound keeps the cast to int below in range.
            if (!level || !level->IsInteger() || std::fabs(level->AsNumber()) > 1e9)
                return "a " + k + " event without a whole number at fields.level";
            Level(k, static_cast<int>(level->AsNumber()));
            return "";
        }
        if (k == "custom") {
            const Value* name = doc->Find("name");
            if (!name || !name->IsString()) return "a custom event without a \"name\" string";
            int level = 0, decision = 0;
            std::string choice;
            if (!SplitDecision(name->AsString(), level, decision, choice)) {
                // Custom events with other names are still valid events; they are counted together
                // under "custom", not by name.
                ++f_.others["custom"];
                return "";
            }
            char key[32];
            // Built from the numbers rather than the written name, so "005_2_Run" and
            // "0005_02_Run" share the key "005_2". Two numbers of up to nine digits, the
            // underscore and the terminator need 20 bytes at most.
            std::snprintf(key, sizeof key, "%03d_%d", level, decision);
            DecisionCounts& d = f_.decisions[key];
            d.level = level;
            d.decision = decision;
            ++d.taken[choice];
            return "";
        }
        ++f_.others[k];
        return "";
    }

    // A start is a retry only if the level's last result was a fail. Fail, start, start gives one
    // retry, because the first start clears the mark; a complete clears it too, so playing a
    // finished level again is no retry.
    void Level(const std::string& kind, int level) {
        LevelCounts& c = f_.levels[level];
        if (kind == "level_start") {
            ++c.starts;
            if (failed_[level]) ++c.retries;
            failed_[level] = false;
        } else if (kind == "level_complete") {
            ++c.completes;
            failed_[level] = false;
        } else {
            ++c.fails;
            failed_[level] = true;
        }
    }

    Funnel f_;
    std::map<int, bool> failed_;  // the level's last result was a fail, and it has not started since
};

// Pads with spaces on the left when `right` is set, else on the right. Longer text is returned
// whole, so a wide number shifts its row instead of losing digits.
std::string Pad(const std::string& s, size_t width, bool right) {
    if (s.size() >= width) return s;
    return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

}  // namespace

Funnel BuildFunnel(std::string_view text, const std::string& file) { return Builder(file).Run(text); }

namespace {

Error TooLarge(const std::string& path) {
    return Fail("larger than the limit of " + std::to_string(limits::kEventsFileBytes) + " bytes for an events file", "",
                path);
}

}  // namespace

Result<Funnel> ReadFunnel(const FileSource& files, const std::string& path) {
    if (!files.Exists(path)) return Fail("no such file", "", path);
    auto text = files.Read(path);
    if (!text) return text.error();
    // A FileSource hands over the whole text, so the size can only be checked afterwards; the
    // overload for disk files passes the limit to the read itself.
    if (text->size() > limits::kEventsFileBytes) return TooLarge(path);
    return BuildFunnel(*text, path);
}

Result<Funnel> ReadFunnel(const DiskFiles& files, const std::string& path) {
    if (!files.Exists(path)) return Fail("no such file", "", path);
    auto text = ReadFileBounded(path, limits::kEventsFileBytes, "an events file");
    if (!text) return text.error();
    return BuildFunnel(*text, path);
}

// The map sorts its keys as text, which puts "005_10" before "005_2"; comparing the numbers puts
// decision 2 first. The pointers lead into `f`, so they hold only while it lives and its decisions
// stay unchanged.
std::vector<const DecisionCounts*> DecisionsInOrder(const Funnel& f) {
    std::vector<const DecisionCounts*> out;
    for (const auto& [key, d] : f.decisions) out.push_back(&d);
    std::sort(out.begin(), out.end(), [](const DecisionCounts* a, const DecisionCounts* b) {
        return a->level != b->level ? a->level < b->level : a->decision < b->decision;
    });
    return out;
}

std::string FunnelTable(const Funnel& f) {
    std::string out = f.file + ": " + std::to_string(f.events) + " events";
    if (f.skipped) out += ", " + std::to_string(f.skipped) + " bad lines skipped";
    if (f.cutOff) out += ", the last line cut off";
    out += "\n\n";
    if (f.levels.empty()) out += "no level events\n";
    else {
        // The widths below are each heading plus its two spaces before it: "starts" makes 8,
        // "completes" 11.
        out += "level  starts  completes  fails  retries\n";
        for (const auto& [level, c] : f.levels)
            out += Pad(std::to_string(level), 5, true) + Pad(std::to_string(c.starts), 8, true) +
                   Pad(std::to_string(c.completes), 11, true) + Pad(std::to_string(c.fails), 7, true) +
                   Pad(std::to_string(c.retries), 9, true) + "\n";
    }
    out += "\n";
    if (f.decisions.empty()) out += "no decision events\n";
    else {
        // Starts at the length of the heading "choice" and grows to the longest choice of any
        // decision, so one width serves the whole table.
        size_t width = 6;
        for (const auto& [key, d] : f.decisions)
            for (const auto& [choice, n] : d.taken) width = std::max(width, choice.size());
        out += "level  decision  " + Pad("choice", width, false) + "  taken\n";
        for (const DecisionCounts* d : DecisionsInOrder(f)) {
            // Most taken first.
            std::vector<std::pair<std::string, int>> choices(d->taken.begin(), d->taken.end());
            // Choices come from the map in name order, and the stable sort keeps that order among
            // equal counts, so the same events give the same table.
            std::stable_sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
            bool first = true;
            for (const auto& [choice, n] : choices) {
                // Level and decision stand only on a decision's first row; the 15 spaces below
                // them match their widths of 5 and 10.
                out += first ? Pad(std::to_string(d->level), 5, true) + Pad(std::to_string(d->decision), 10, true)
                             : std::string(15, ' ');
                out += "  " + Pad(choice, width, false) + Pad(std::to_string(n), 7, true) + "\n";
                first = false;
            }
        }
    }
    if (!f.others.empty()) {
        out += "\nother events:";
        const char* sep = " ";
        for (const auto& [kind, n] : f.others) {
            out += sep + std::to_string(n) + " " + kind;
            sep = ", ";
        }
        out += "\n";
    }
    return out;
}

std::string FunnelJson(const Funnel& f) {
    // The ordered type writes keys in the order they are set here, not by name.
    nlohmann::ordered_json j;
    j["file"] = f.file;
    j["events"] = f.events;
    j["skipped"] = f.skipped;
    j["cutOff"] = f.cutOff;
    // Set to an empty array up front, so a file without problems gives [] rather than null; the
    // other lists and objects below do the same.
    j["problems"] = nlohmann::ordered_json::array();
    for (const Error& e : f.problems) j["problems"].push_back(e.ToString());
    j["levels"] = nlohmann::ordered_json::array();
    for (const auto& [level, c] : f.levels)
        j["levels"].push_back({{"level", level}, {"starts", c.starts}, {"completes", c.completes},
                               {"fails", c.fails}, {"retries", c.retries}});
    j["decisions"] = nlohmann::ordered_json::array();
    for (const DecisionCounts* d : DecisionsInOrder(f)) {
        nlohmann::ordered_json taken = nlohmann::ordered_json::object();
        // Choices stay in name order here; only the table sorts them by count.
        for (const auto& [choice, n] : d->taken) taken[choice] = n;
        j["decisions"].push_back({{"level", d->level}, {"decision", d->decision}, {"taken", taken}});
    }
    j["others"] = nlohmann::ordered_json::object();
    for (const auto& [kind, n] : f.others) j["others"][kind] = n;
    // Invalid UTF-8 in a name becomes U+FFFD instead of stopping the report.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace mw::tools
