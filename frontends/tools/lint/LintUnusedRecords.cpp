// Records that nothing reaches: not named by a template or the scene, nor by
// a record that is itself reached. A warning: the game runs without them;
// but a story beat with lines nothing leads to is an error, for its writer
// meant them to be read.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontends/tools/lint/LintChecks.h"
#include "story/StoryRecords.h"

namespace mw::tools {
namespace {

// The id of the record a path inside a records file belongs to ("/records/3/..."), or "".
bool Holds(const Value& v, const std::string& where) {
    if (v.path() == where) return true;
    for (const Value& item : v.items())
        if (Holds(item, where)) return true;
    for (const auto& [key, member] : v.members())
        if (Holds(member, where)) return true;
    return false;
}

std::string OwnerOf(const Value& doc, const std::string& where) {
    const Value* records = doc.Find("records");
    if (!records) return "";
    if (!where.empty() && where[0] != '/') {
        // A compiled script: its nodes carry the line they came from.
        for (const Value& r : records->items()) {
            const Value* id = r.Find("id");
            if (id && id->IsString() && Holds(r, where)) return id->AsString();
        }
        return "";
    }
    if (where.rfind("/records/", 0) != 0) return "";
    size_t end = where.find('/', 9);
    const std::string index = where.substr(9, end == std::string::npos ? std::string::npos : end - 9);
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos || index.size() > 9) return "";
    const size_t i = std::stoul(index);
    if (i >= records->items().size()) return "";
    const Value* id = records->items()[i].Find("id");
    return id && id->IsString() ? id->AsString() : "";
}

}  // namespace

void CheckUnusedRecords(const LintInput& in, Findings& out) {
    std::map<std::string, std::set<std::string>> names;  // record id -> ids it names
    std::vector<std::string> reached;
    for (const LintFile& f : in.parsed) {
        const bool recordsFile = f.doc.Find("records") != nullptr;
        for (const SchemaString& s : f.schema.recordIds) {
            if (!recordsFile) {
                reached.push_back(s.value);
                continue;
            }
            const std::string owner = OwnerOf(f.doc, s.where);
            if (owner != s.value) names[owner].insert(s.value);
        }
    }
    // Values in a placing node's `set` are typed by the placed template, not
    // by the schema: any string there that names a record reaches it.
    std::function<void(const Value&, bool)> walk = [&](const Value& v, bool inSet) {
        if (inSet && v.IsString() && in.content && in.content->FindRecord(v.AsString())) reached.push_back(v.AsString());
        for (const Value& item : v.items()) walk(item, inSet);
        for (const auto& [key, member] : v.members()) walk(member, inSet || (key == "set" && v.Find("place")));
    };
    for (const LintFile& f : in.parsed)
        if (!f.doc.Find("records")) walk(f.doc, false);
    std::set<std::string> used;
    while (!reached.empty()) {
        std::string id = reached.back();
        reached.pop_back();
        if (!used.insert(id).second) continue;
        for (const std::string& next : names[id]) reached.push_back(next);
    }
    for (const auto& [id, record] : in.content->records()) {
        if (used.count(id)) continue;
        const std::string message = "record '" + id + "' (" + record->GetType().name +
                                    ") is never used: no template, no scene and no used record names it";
        const auto* beat = RecordCast<ScriptableLevel>(record.get());
        if (beat && !beat->dialogues.empty())
            out.Error(record->file, record->where,
                      message + ", and it holds " + std::to_string(beat->dialogues.size()) +
                          (beat->dialogues.size() == 1 ? " line" : " lines"));
        else
            out.Warning(record->file, record->where, message);
    }
}

}  // namespace mw::tools
