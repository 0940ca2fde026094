// Loading: the level loader's LoadLevel of the largest level template (the
// old level marked for destruction, the new one instantiated with every
// Awake and OnEnable, the inventory restored), and reading the whole content
// folder, the bulk of a cold start.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "platform/content/Content.h"
#include "platform/content/ContentCompiler.h"
#include "platform/engine/Template.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"

namespace mw::bench {
namespace {

struct Size {
    size_t objects = 0, components = 0;
};

void Count(const Value& object, const ContentLookup* content, Size& size) {
    // A placing node is the placed root, with what the node adds.
    if (const Template* placed = PlacedTemplate(object, content); placed && !placed->roots.empty()) {
        Count(placed->roots[0], content, size);
        size.objects -= 1;
    }
    size.objects += 1;
    if (const Value* c = object.Find("components"); c && c->IsArray()) size.components += c->items().size();
    if (const Value* ch = object.Find("children"); ch && ch->IsArray())
        for (const Value& child : ch->items()) Count(child, content, size);
}

Size SizeOf(const Template& t) {
    Size s;
    for (const Value& root : t.roots) Count(root, t.content, s);
    return s;
}

void LoadLargestLevel(benchmark::State& state) {
    auto host = StartGame(StoreKind::Memory);
    host->Step();  // the loader's Start puts up the saved level
    LevelManager* loader = LevelManager::instance.get();
    if (!loader || loader->rootLevels.empty()) {
        state.SkipWithError("no level loader with levels in the scene");
        return;
    }
    int largest = 0;
    Size size;
    for (size_t i = 0; i < loader->rootLevels.size(); ++i)
        if (const Template* t = loader->rootLevels[i]; t && SizeOf(*t).objects > size.objects) {
            size = SizeOf(*t);
            largest = static_cast<int>(i);
        }
    SaveManager::SaveCurrentLevel(largest);

    std::vector<double> load, next;
    for (auto _ : state) {
        auto t0 = Clock::now();
        loader->LoadLevel();
        load.push_back(MicrosSince(t0));
        state.PauseTiming();
        // The frame after: the old level goes, the new one's Start calls run.
        t0 = Clock::now();
        host->Step();
        next.push_back(MicrosSince(t0));
        state.ResumeTiming();
    }
    state.SetLabel(loader->rootLevels[static_cast<size_t>(largest)]->id);
    state.counters["objects"] = static_cast<double>(size.objects);
    state.counters["components"] = static_cast<double>(size.components);
    state.counters["median_us"] = Quantile(load, 0.5);
    state.counters["p99_us"] = Quantile(load, 0.99);
    state.counters["next_frame_us"] = Quantile(next, 0.5);
}

// The story scripts' share of a load: read and compiled, median of 20.
double ScriptsMs(const DiskFiles& disk, const std::string& root) {
    std::vector<double> samples;
    for (int i = 0; i < 20; ++i) {
        auto t0 = Clock::now();
        for (const ContentCompiler::Entry& compiler : ContentCompiler::All()) {
            auto paths = disk.List(root, compiler.suffix);
            if (!paths) Die(paths.error().ToString());
            for (const std::string& path : *paths) {
                auto docs = compiler.compile(disk.Read(path).value(), path);
                if (!docs) Die(docs.error().ToString());
            }
        }
        samples.push_back(MicrosSince(t0));
    }
    return Quantile(samples, 0.5) / 1000;
}

// As the game loads it (only the scene built to check it), and as lint and
// the tests do (every template built once).
void LoadContent(benchmark::State& state) {
    DiskFiles disk;
    std::vector<double> game, all;
    size_t templates = 0, records = 0;
    for (auto _ : state) {
        for (TemplateChecks checks : {TemplateChecks::Scene, TemplateChecks::All}) {
            auto t0 = Clock::now();
            auto content = Content::Load(disk, SourceDir() + "/content", checks);
            (checks == TemplateChecks::Scene ? game : all).push_back(MicrosSince(t0));
            if (!content) {
                state.SkipWithError(content.error().ToString().c_str());
                return;
            }
            templates = (*content)->templates().size();
            records = (*content)->records().size();
        }
    }
    state.counters["templates"] = static_cast<double>(templates);
    state.counters["records"] = static_cast<double>(records);
    state.counters["median_ms"] = Quantile(game, 0.5) / 1000;
    state.counters["all_templates_ms"] = Quantile(all, 0.5) / 1000;
    state.counters["scripts_ms"] = ScriptsMs(disk, SourceDir() + "/content");
}

}  // namespace

void RegisterLoadBenchmarks() {
    benchmark::RegisterBenchmark("LoadLevel/largest", LoadLargestLevel)->Iterations(400)->Unit(benchmark::kMicrosecond);
    AddRow(20, "`LoadLevel` of the largest level template, median", "LoadLevel/largest", "median_us", "us")
        .Budget(1000, "≤ 1 ms")
        .With("p99_us", "p99", "us")
        .With("objects", "objects:", "")
        .With("components", "components:", "")
        .With("next_frame_us", "the frame after", "us");
    benchmark::RegisterBenchmark("Content/load", LoadContent)->Iterations(50)->Unit(benchmark::kMillisecond);
    AddRow(61, "Reading the whole content folder (part of the cold start), median", "Content/load", "median_ms", "ms")
        .With("records", "records:", "")
        .With("templates", "templates:", "")
        .With("all_templates_ms", "with every template built, as lint does", "ms")
        .With("scripts_ms", "of which compiling the story scripts", "ms");
}

}  // namespace mw::bench
