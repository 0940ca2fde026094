#pragma once
// `meanwhile lint`: checks a content folder for what loading alone does not
// catch (animation events that no component of the animated object handles
// or that pass the wrong kind of value, enumeration values out of range,
// decisions with no or too many options or an option that leads nowhere,
// indexes past a level's lists, sprite files missing or outside the folder,
// unused records) and validates every file against the content schema.
#include <string>
#include <vector>

#include "platform/content/FileSource.h"

namespace mw::tools {

enum class Severity { Error, Warning };

struct Finding {
    Severity severity = Severity::Error;
    std::string file;
    std::string where;  // JSON path
    std::string message;

    // "error: file: where: message"
    std::string ToString() const;
};

struct LintReport {
    std::vector<Finding> findings;  // errors first, then by file and place

    int errors() const;
    int warnings() const;
    // One finding a line, then "N errors, M warnings".
    std::string ToText() const;
};

// Nothing to choose yet: symbolic links are followed wherever the files
// have them (on disk), as the loader does.
struct LintOptions {};

LintReport LintContent(const FileSource& files, const std::string& root, const LintOptions& options = {});

}  // namespace mw::tools
