// `meanwhile schema [--content DIR --out DIR]`: writes the content schema
// (default into schema/), so that a writer's editor validates and completes
// content files. With --content it also offers the names that folder holds
// (records, templates) where a field names one; that schema belongs to one
// content folder, so it is written only where --out says, never over the
// committed schema/ by default.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "frontends/tools/ToolCommands.h"
#include "frontends/tools/schema/Schema.h"
#include "platform/content/Content.h"
#include "platform/content/FileSource.h"

namespace mw::tools {
namespace {

int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile schema: %s\nusage: meanwhile schema [--content DIR] [--out DIR]\n", problem.c_str());
    return 2;
}

}  // namespace

int SchemaCommand(int argc, char** argv) {
    std::string out, content;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out") {
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--out needs a folder");
            out = argv[++i];
        } else if (a == "--content") {
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--content needs a folder");
            content = argv[++i];
        } else {
            return Usage("unknown argument '" + a + "'");
        }
    }
    std::optional<ContentNames> names;
    if (!content.empty()) {
        if (out.empty())
            return Usage("--content needs --out DIR: the schema with a folder's names is that folder's, not the "
                         "committed schema/");
        while (content.size() > 1 && content.back() == '/') content.pop_back();
        struct stat cs {};
        if (stat(content.c_str(), &cs) != 0 || !S_ISDIR(cs.st_mode))
            return Usage("--content '" + content + "' is not a folder");
        DiskFiles files;
        auto loaded = Content::Load(files, content);
        if (!loaded) {
            std::fprintf(stderr, "meanwhile schema: the content does not load, so its names are unknown: %s\n",
                         loaded.error().ToString().c_str());
            return 1;
        }
        names = NamesOf(**loaded);
    }
    if (out.empty()) out = "schema";
    GeneratedSchema schema = GenerateContentSchema(names ? &*names : nullptr);
    if (!schema.gaps.empty()) {
        for (const std::string& g : schema.gaps)
            std::fprintf(stderr, "meanwhile schema: no schema for the field type of %s; add the type to "
                                 "frontends/tools/schema/SchemaTypes.cpp\n", g.c_str());
        return 1;
    }
    struct stat st {};
    if (stat(out.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (mkdir(out.c_str(), 0755) != 0) {
            std::fprintf(stderr, "meanwhile schema: %s: cannot create the folder\n", out.c_str());
            return 1;
        }
    }
    const std::string path = out + "/" + kSchemaFileName;
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << schema.text;
        f.close();
        if (!f) {
            std::remove(temp.c_str());
            std::fprintf(stderr, "meanwhile schema: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    // Renamed into place so an editor never reads half a schema.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "meanwhile schema: %s: cannot write\n", path.c_str());
        return 1;
    }
    std::printf("wrote %s\n", path.c_str());
    return 0;
}

}  // namespace mw::tools
