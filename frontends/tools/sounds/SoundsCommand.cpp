// `meanwhile sounds [--content DIR] [--out DIR] [ID...]`: renders the
// content's sounds (or the named ones) to WAV files for writers to hear, one
// line each: id, length, peak. Exit status 1 when the content does not load
// or a file cannot be written, 2 on a bad command line or an unknown id.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "frontends/host/OutputFile.h"
#include "frontends/tools/ToolCommands.h"
#include "frontends/tools/sounds/WavFile.h"
#include "platform/audio/EffectSynth.h"
#include "platform/audio/MusicSynth.h"
#include "platform/content/Content.h"
#include "platform/content/FileSource.h"

namespace mw::tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsageLine = "usage: meanwhile sounds [--content DIR] [--out DIR] [ID...]\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile sounds: %s\n%s", problem.c_str(), kUsageLine);
    return 2;
}

int Fails(const std::string& problem) {
    std::fprintf(stderr, "meanwhile sounds: %s\n", problem.c_str());
    return 1;
}

// The file of an id under the output folder: its slashes become folders and
// anything else but letters, digits, - and _ becomes _, so no id can climb
// out of the folder or name a hidden file.
std::string FileOf(const std::string& id) {
    std::string out;
    for (char c : id) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        out += plain || c == '/' ? c : '_';
    }
    std::string clean;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != '/' || (!clean.empty() && clean.back() != '/')) clean += out[i];
    while (!clean.empty() && clean.back() == '/') clean.pop_back();
    return (clean.empty() ? "_" : clean) + ".wav";
}

bool SameOrInside(const fs::path& root, const fs::path& p) {
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path q = fs::weakly_canonical(p, ec);
    if (ec) return false;
    auto ri = r.begin(), qi = q.begin();
    for (; ri != r.end(); ++ri, ++qi)
        if (qi == q.end() || *ri != *qi) return false;
    return true;
}

bool IsSound(const Record* r) { return RecordCast<SoundEffect>(r) || RecordCast<MusicPiece>(r); }

}  // namespace

int SoundsCommand(int argc, char** argv) {
    std::string content = "content";
    std::string out = "sounds-out";
    std::vector<std::string> ids;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" || a == "--out") {
            if (i + 1 >= argc || !*argv[i + 1]) return Usage(a + " needs a folder");
            (a == "--content" ? content : out) = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return Usage("unknown option '" + a + "'");
        } else {
            ids.push_back(a);
        }
    }
    while (content.size() > 1 && content.back() == '/') content.pop_back();
    struct stat st {};
    if (stat(content.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Usage("--content '" + content + "' is not a folder");
    // Content loading picks up every file under its folder.
    if (SameOrInside(content, out)) return Usage("--out '" + out + "' is inside the content folder '" + content + "'");

    DiskFiles files;
    auto loaded = Content::Load(files, content, TemplateChecks::Scene);
    if (!loaded) return Fails(loaded.error().ToString());
    const Content& c = **loaded;

    std::vector<const Record*> sounds;
    if (ids.empty()) {
        for (const auto& [id, record] : c.records())
            if (IsSound(record.get())) sounds.push_back(record.get());
    } else {
        for (const std::string& id : ids) {
            const Record* r = c.FindRecord(id);
            if (!r) return Usage("no sound '" + id + "' in '" + content + "'");
            if (!IsSound(r)) return Usage("'" + id + "' is not a sound (a SoundEffect or a MusicPiece)");
            sounds.push_back(r);
        }
    }

    std::map<std::string, std::string> written;  // file -> id
    for (const Record* r : sounds) {
        const std::string file = FileOf(r->id);
        auto [at, fresh] = written.emplace(file, r->id);
        if (!fresh) {
            if (at->second == r->id) continue;  // named twice
            return Fails("'" + at->second + "' and '" + r->id + "' would both be written to '" + file + "'");
        }
        const fs::path path = fs::path(out) / file;
        if (SameOrInside(content, path))
            return Fails("'" + path.string() + "' is inside the content folder '" + content + "'");
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) return Fails("cannot make the folder '" + path.parent_path().string() + "': " + ec.message());
        const SoundEffect* effect = RecordCast<SoundEffect>(r);
        const Samples samples = effect ? RenderEffect(*effect) : RenderMusic(*RecordCast<MusicPiece>(r));
        if (Status s = WriteOutputFile(path.string(), WavBytes(samples), "the sound")) return Fails(s->ToString());
        float peak = 0;
        for (float v : samples.data) peak = std::max(peak, v < 0 ? -v : v);
        std::printf("%s  %.3f s  peak %.2f  %s\n", r->id.c_str(), samples.Seconds(), peak, path.string().c_str());
    }
    return 0;
}

}  // namespace mw::tools
