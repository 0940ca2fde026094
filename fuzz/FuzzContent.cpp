// The content loader: the input is one JSON file of a content folder (records,
// a template or the scene). Built twice:
//  * mw_fuzz_content: the file alone;
//  * mw_fuzz_content_level (MW_FUZZ_WITH_CONTENT): in place of its
//    counterpart in the real content/ folder (a real file with an id the
//    input also defines, or the scene when the input is one, stays out), so
//    mutated levels, the hub, records and the scene get past their
//    references. Whatever loads is then started and played for a few frames
//    (MW_FUZZ_FRAMES, default 3), so the game's own components meet the odd
//    values too.
// Loading gives the content or an error naming the file; never a crash.
// Seeds in fuzz/corpus/content go past each limit of the reader (nesting, a
// long string, a wide array, many keys): the largest, 400 KB, sets how long
// an input libFuzzer makes, so mutations reach the size paths too.
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/content/Content.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/log/Log.h"
#include "platform/services/MemoryEventLog.h"
#include "platform/services/ServicesConfig.h"
#include "platform/store/MemoryStore.h"

namespace {

constexpr const char* kFile = "content/fuzz/input.json";

struct Companion {
    std::string path, text;
    std::set<std::string> ids;  // record ids, or the template id
};

std::vector<Companion>& Companions() {
    static std::vector<Companion> files;
    return files;
}

// Record ids of a records document, or the id of a template document.
std::set<std::string> IdsOf(const mw::Value& doc) {
    std::set<std::string> ids;
    if (!doc.IsObject()) return ids;
    if (doc.Find("scene")) ids.insert("scene");
    if (const mw::Value* t = doc.Find("template"); t && t->IsString()) ids.insert("template:" + t->AsString());
    if (const mw::Value* recs = doc.Find("records"); recs && recs->IsArray())
        for (const mw::Value& r : recs->items())
            if (const mw::Value* id = r.IsObject() ? r.Find("id") : nullptr; id && id->IsString())
                ids.insert(id->AsString());
    return ids;
}

#ifdef MW_FUZZ_WITH_CONTENT
void LoadCompanions() {
    const char* env = std::getenv("MW_FUZZ_CONTENT");
    std::string dir = env && *env ? env : MW_SOURCE_DIR "/content";
    mw::DiskFiles disk;
    auto list = disk.List(dir, ".json");
    if (!list) {
        std::fprintf(stderr, "fuzz: %s\n", list.error().ToString().c_str());
        std::abort();
    }
    for (const std::string& path : *list) {
        auto text = disk.Read(path);
        if (!text) continue;
        auto doc = mw::ParseJson(*text, path);
        if (!doc || !doc->IsObject()) continue;
        Companions().push_back({"content/" + path.substr(dir.size() + 1), *text, IdsOf(*doc)});
    }
    std::fprintf(stderr, "fuzz: %zu files from %s beside the input\n", Companions().size(), dir.c_str());
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetSink([](const mw::LogLine&) {});
    mw::ServicesConfig::SetCurrent({});  // nothing read from the working folder
    static mw::MemoryEventLog events;    // nothing written to the user's events file
    mw::EventLog::Set(&events);
#ifdef MW_FUZZ_WITH_CONTENT
    LoadCompanions();
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    mw::MemoryFiles files;
    std::vector<const Companion*> used;
    if (!Companions().empty()) {
        std::set<std::string> ids;
        if (auto doc = mw::ParseJson(input, kFile)) ids = IdsOf(*doc);
        for (const Companion& c : Companions()) {
            bool clash = false;
            for (const std::string& id : c.ids) clash = clash || ids.count(id);
            if (!clash) used.push_back(&c);
        }
    }
    for (const Companion* c : used) files.Add(c->path, c->text);
    files.Add(kFile, input);
    auto content = mw::Content::Load(files, "content");
    static const bool verbose = std::getenv("MW_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "  %s\n", content ? "loads" : content.error().ToString().c_str());
    if (!content) {
        // Every error names a file of the folder and says what is wrong.
        const mw::Error& e = content.error();
        bool known = e.file == kFile;
        for (const Companion* c : used) known = known || e.file == c->path;
        MW_FUZZ_CHECK(known);
        MW_FUZZ_CHECK(!e.message.empty());
        return 0;
    }
#ifdef MW_FUZZ_WITH_CONTENT
    mw::MemoryStore store;
    mw::PreferenceStore::SetCurrent(&store);
    {
        mw::Engine engine;
        if (const mw::Template* scene = (*content)->scene()) mw::InstantiateAll(*scene, engine.scene());
        for (const auto& [id, t] : (*content)->templates())
            if (t->file == kFile) mw::Instantiate(*t);
        static const int frames = std::getenv("MW_FUZZ_FRAMES") ? std::atoi(std::getenv("MW_FUZZ_FRAMES")) : 3;
        for (int i = 0; i < frames; ++i) engine.Step();
    }
    mw::PreferenceStore::SetCurrent(nullptr);
#endif
    return 0;
}
