#pragma once
// What the separate checks of the lint share: the parsed files, the loaded
// content (when it loads) and the list that findings go to.
#include <memory>
#include <string>
#include <vector>

#include "frontends/tools/lint/Lint.h"
#include "frontends/tools/schema/SchemaValidator.h"
#include "platform/content/Content.h"
#include "platform/content/Value.h"

namespace mw::tools {

struct LintFile {
    std::string path;
    Value doc;
    SchemaCheck schema;  // filled by CheckSchema
};

class Findings {
public:
    void Error(std::string file, std::string where, std::string message) {
        list.push_back({Severity::Error, std::move(file), std::move(where), std::move(message)});
    }
    void Warning(std::string file, std::string where, std::string message) {
        list.push_back({Severity::Warning, std::move(file), std::move(where), std::move(message)});
    }
    std::vector<Finding> list;
};

struct LintInput {
    const FileSource& files;
    std::string root;
    LintOptions options;
    std::vector<LintFile> parsed;
    std::unique_ptr<Content> content;  // null when the content does not load
};

// Every file against the content schema (also notes record ids and paths).
void CheckSchema(LintInput& in, Findings& out);
// Sprite files: present, and inside the content folder.
void CheckContentPaths(const LintInput& in, Findings& out);
// Records that nothing reaches from a template or the scene.
void CheckUnusedRecords(const LintInput& in, Findings& out);
// Animation events against the components of each animated object, and the
// indexes and enumeration values they pass (needs loaded content).
void CheckAnimationEvents(const LintInput& in, Findings& out);
// Decisions of story beats and the branches of level timelines (needs loaded content).
void CheckDecisions(const LintInput& in, Findings& out);
// Timeline states nothing leads to, and states that end with no way on.
void CheckReach(const LintInput& in, Findings& out);
// What a player needs to go on: option pictures that draw something, enough
// pickups for a level that waits for them, and items whose drop moves the
// story on allowed by some beat.
void CheckPlayable(const LintInput& in, Findings& out);
// Translations under strings/: missing, outdated, unreadable, or with characters the page's font lacks.
void CheckStrings(const LintInput& in, Findings& out);

}  // namespace mw::tools
