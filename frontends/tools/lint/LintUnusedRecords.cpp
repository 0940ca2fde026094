// Records that nothing reaches: not named by a template or the scene, nor by
// a record that is itself reached. A warning: the game runs without them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontends/tools/lint/LintChecks.h"

namespace mw::tools {
namespace {

// The id of the record a path inside a records file belongs to ("/records/3/..."), or "".
std::string OwnerOf(const Value& doc, const std::string& where) {
    const Value* records = doc.Find("records");
    if (!records || where.rfind("/records/", 0) != 0) return "";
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
    std::set<std::string> used;
    while (!reached.empty()) {
        std::string id = reached.back();
        reached.pop_back();
        if (!used.insert(id).second) continue;
        for (const std::string& next : names[id]) reached.push_back(next);
    }
    for (const auto& [id, record] : in.content->records()) {
        if (used.count(id)) continue;
        out.Warning(record->file, record->where,
                    "record '" + id + "' (" + record->GetType().name +
                        ") is never used: no template, no scene and no used record names it");
    }
}

}  // namespace mw::tools
