// `meanwhile schema [--out DIR]`: writes the content schema (default into
// schema/), so that a writer's editor validates and completes content files.
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "frontends/tools/ToolCommands.h"
#include "frontends/tools/schema/Schema.h"

namespace mw::tools {
namespace {

int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile schema: %s\nusage: meanwhile schema [--out DIR]\n", problem.c_str());
    return 2;
}

}  // namespace

int SchemaCommand(int argc, char** argv) {
    std::string out = "schema";
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out") {
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--out needs a folder");
            out = argv[++i];
        } else {
            return Usage("unknown argument '" + a + "'");
        }
    }
    GeneratedSchema schema = GenerateContentSchema();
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
