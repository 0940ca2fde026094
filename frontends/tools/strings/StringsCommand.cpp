// `meanwhile strings export --lang LANG [--content DIR]` and
// `meanwhile strings import FILE.po [--content DIR]`: exit status 1 when the
// content or a file does not read, 2 on a bad command line.
#include <cstdio>
#include <string>

#include "frontends/tools/ToolCommands.h"
#include "frontends/tools/strings/StringsTool.h"

namespace mw::tools {
namespace {

constexpr const char* kUsage =
    "usage: meanwhile strings export --lang LANG [--content DIR]\n"
    "       meanwhile strings import FILE.po [--content DIR]\n";

// Puts the problem above the usage text on stderr and gives back the exit status, so a caller can
// return it directly.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile strings: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// The summary goes to stdout, apart from the errors and warnings on stderr.
void Say(const std::string& file, const PoCounts& c) {
    std::printf("%s: %d strings, %d translated, %d fuzzy, %d untranslated, %d obsolete\n", file.c_str(), c.strings,
                c.translated, c.fuzzy, c.untranslated, c.obsolete);
}

}  // namespace

int StringsCommand(int argc, char** argv) {
    // argv[1] is the "strings" word itself, so the action is argv[2] and its arguments start at 3.
    if (argc < 3) return Usage("say export or import");
    const std::string verb = argv[2];
    if (verb != "export" && verb != "import") return Usage("unknown action '" + verb + "'");
    std::string content = "content", lang, file;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" || a == "--lang") {
            // An empty value is refused like a missing one.
            if (i + 1 >= argc || !*argv[i + 1]) return Usage(a + " needs a value");
            (a == "--content" ? content : lang) = argv[++i];
        } else if (verb == "import" && file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            // Reached by unknown options, by a second file name on import and by any bare word on
            // export.
            return Usage("unknown argument '" + a + "'");
        }
    }
    while (content.size() > 1 && content.back() == '/') content.pop_back();
    // Trailing slashes are gone by now, though a lone "/" is kept as the root folder.
    if (verb == "export") {
        if (lang.empty()) return Usage("export needs --lang LANG");
        auto counts = ExportStrings(content, lang);
        if (!counts) {
            std::fprintf(stderr, "%s\n", counts.error().ToString().c_str());
            return 1;
        }
        Say(LanguageFile(content, lang), *counts);
        return 0;
    }
    if (file.empty()) return Usage("import needs the translator's FILE.po");
    // The loop accepts --lang for both actions, so that import can explain itself here and not
    // just call it unknown.
    if (!lang.empty()) return Usage("import takes the language from the file's header, not --lang");
    auto done = ImportStrings(file, content);
    if (!done) {
        std::fprintf(stderr, "%s\n", done.error().ToString().c_str());
        return 1;
    }
    // Warnings leave the exit status at 0: the strings that were recognised have been taken over.
    for (const Error& w : done->warnings) std::fprintf(stderr, "warning: %s\n", w.ToString().c_str());
    Say(done->target, done->counts);
    return 0;
}

}  // namespace mw::tools
