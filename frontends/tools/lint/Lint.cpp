/*
 * Gathers findings from reading, parsing, schema, loading and the separate checks into one list,
 * then sorts it and drops repeats. JSON files and compiled scripts both end up in in.parsed, which
 * the schema check covers before the content is loaded. A file that can't be read or parsed is
 * reported and skipped, so one run can report on many files. The checks that need loaded content
 * run only when loading succeeded.
 */
#include "frontends/tools/lint/Lint.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "frontends/tools/lint/LintChecks.h"
#include "platform/content/ContentCompiler.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/JsonReader.h"

namespace mw::tools {
namespace {

// Each piece keeps its leading slash: "/records/10" gives "/records" and "/10". The search starts
// one past `start` to step over the piece's own slash.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start + 1);
        out.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash;
    }
    return out;
}

bool IsIndex(const std::string& s) {
    // One character, normally the slash, then 1 to 10 digits; the length limit keeps strtoll in
    // PathLess from overflowing.
    return s.size() > 1 && s.size() < 12 && s.find_first_not_of("0123456789", 1) == std::string::npos;
}

// JSON paths in reading order: "/records/2" before "/records/10".
bool PathLess(const std::string& a, const std::string& b) {
    const auto sa = Segments(a), sb = Segments(b);
    for (size_t i = 0; i < sa.size() && i < sb.size(); ++i) {
        if (sa[i] == sb[i]) continue;
        if (IsIndex(sa[i]) && IsIndex(sb[i]))
            return std::strtoll(sa[i].c_str() + 1, nullptr, 10) < std::strtoll(sb[i].c_str() + 1, nullptr, 10);
        // A name against a name, or against an index, compares as plain text.
        return sa[i] < sb[i];
    }
    // When one path begins the other, the shorter comes first, so a parent precedes its children.
    // Equal paths give false, as sorting requires.
    return sa.size() < sb.size();
}

bool FindingLess(const Finding& a, const Finding& b) {
    if (a.severity != b.severity) return a.severity == Severity::Error;
    if (a.file != b.file) return a.file < b.file;
    if (a.where != b.where) return PathLess(a.where, b.where);
    // The message as last key puts identical findings side by side, which the removal of repeats
    // relies on.
    return a.message < b.message;
}

bool SameFinding(const Finding& a, const Finding& b) {
    return std::tie(a.severity, a.file, a.where, a.message) == std::tie(b.severity, b.file, b.where, b.message);
}

}  // namespace

std::string Finding::ToString() const {
    std::string out = severity == Severity::Error ? "error: " : "warning: ";
    if (!file.empty()) out += file + ": ";
    if (!where.empty()) out += where + ": ";
    return out + message;
}

int LintReport::errors() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return f.severity == Severity::Error; }));
}

int LintReport::warnings() const { return static_cast<int>(findings.size()) - errors(); }

std::string LintReport::ToText() const {
    std::string out;
    for (const Finding& f : findings) out += f.ToString() + "\n";
    const int e = errors(), w = warnings();
    out += std::to_string(e) + (e == 1 ? " error, " : " errors, ") + std::to_string(w) +
           (w == 1 ? " warning\n" : " warnings\n");
    return out;
}

LintReport LintContent(const FileSource& files, const std::string& root, const LintOptions& options) {
    LintInput in{files, root, options, {}, nullptr};
    Findings out;
    auto list = files.List(root, ".json");
    if (!list) {
        out.Error(list.error().file, list.error().where, list.error().message);
    } else {
        // The loader's limits, so that lint reads no more than the game would.
        ContentBudget budget;
        // One count, handed to each parse by pointer, so that the limit spans the files together
        // and not each one alone.
        std::size_t valuesLeft = kJsonValues;
        JsonOptions json;
        json.valuesLeft = &valuesLeft;
        json.refuseControlCharacters = true;
        Status tooMany = budget.CountFiles(list->size(), root);
        if (tooMany) out.Error(tooMany->file, tooMany->where, tooMany->message);
        // With too many files the loop gets an empty list: no JSON is parsed here, but the later
        // steps still run.
        for (const std::string& path : tooMany ? std::vector<std::string>() : *list) {
            auto text = files.Read(path);
            if (!text) {
                out.Error(path, text.error().where, text.error().message);
                continue;
            }
            if (Status s = budget.AddFile(path, text->size())) {
                out.Error(s->file, s->where, s->message);
                // Going over the budget ends the reading, while an unreadable or malformed file
                // costs only itself.
                break;
            }
            auto doc = ParseJson(*text, path, json);
            if (!doc) {
                out.Error(path, doc.error().where, doc.error().message);
                continue;
            }
            in.parsed.push_back({path, std::move(*doc), {}});
        }
        // Scripts are checked as what they compile into, with their own lines.
        for (const ContentCompiler::Entry& compiler : ContentCompiler::All()) {
            auto sources = files.List(root, compiler.suffix);
            if (!sources) continue;
            for (const std::string& path : *sources) {
                auto text = files.Read(path);
                // A failed read becomes the same kind of result as a failed compile, so one branch
                // reports both.
                auto docs = text ? compiler.compile(*text, path) : Result<std::vector<Value>>(text.error());
                if (!docs) {
                    out.Error(path, docs.error().where, docs.error().message);
                    continue;
                }
                // One script can yield several documents; each becomes its own entry under the
                // script's path.
                for (Value& doc : *docs) in.parsed.push_back({path, std::move(doc), {}});
            }
        }
        // Has to follow both loops, since it works on in.parsed and fills the schema part of each
        // entry for later checks.
        CheckSchema(in, out);

        auto loaded = Content::Load(files, root);
        if (loaded) {
            in.content = std::move(*loaded);
        } else {
            // The schema often names the same place first, in its own words.
            const Error& e = loaded.error();
            // The same file and place count as known whatever the wording. A load error without a
            // place also matches a finding elsewhere in that file if the message is the same.
            bool known = std::any_of(out.list.begin(), out.list.end(), [&](const Finding& f) {
                return f.file == e.file && (f.where == e.where || (e.where.empty() && f.message == e.message));
            });
            if (!known) out.Error(e.file, e.where, e.message);
        }
        CheckContentPaths(in, out);
        CheckStrings(in, out);
        // The content stays null after a failed load, so these checks must remain behind this
        // test.
        if (in.content) {
            CheckUnusedRecords(in, out);
            CheckAnimationEvents(in, out);
            CheckDecisions(in, out);
            CheckReach(in, out);
            CheckPlayable(in, out);
        }
    }

    LintReport report;
    report.findings = std::move(out.list);
    // Sorting has to come first, because std::unique drops only neighbouring repeats.
    std::stable_sort(report.findings.begin(), report.findings.end(), FindingLess);
    report.findings.erase(std::unique(report.findings.begin(), report.findings.end(), SameFinding),
                          report.findings.end());
    return report;
}

}  // namespace mw::tools
