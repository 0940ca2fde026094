// How cost grows with size, three sizes each (particles: ParticleBench):
//  * objects: a stage of N sprite objects in the world, instantiated from
//    one template, then frames of it (draw list included);
//  * lines: the real content with one more level of N lines of dialogue
//    (a story script on the first level's stage, bench/GrownContent), first
//    in the level loader's list: reading the content, LoadLevel, and frames
//    while the lines are tapped through, early in the level and at its end.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "bench/GrownContent.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "story/LevelManager.h"
#include "ui/DialogueBoxUI.h"

namespace mw::bench {
namespace {

std::string Stage(int objects) {
    std::string s = R"({"template": "stage", "root": {"name": "Stage", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]})";
    for (int i = 0; i < objects; ++i) {
        const float x = static_cast<float>(i % 100) * 0.1f - 5, y = static_cast<float>(i / 100 % 100) * 0.1f - 5;
        s += ",\n  {\"name\": \"Box" + std::to_string(i) + "\", \"position\": [" + std::to_string(x) + ", " +
             std::to_string(y) + ", 0], \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": \"box\", " +
             "\"sortingOrder\": " + std::to_string(i % 7) + "}]}";
    }
    return s + "]}}";
}

void Objects(benchmark::State& state, int objects) {
    MemoryFiles files;
    files.Add("content/records.json", R"({"records": [{"type": "Sprite", "id": "box", "size": [0.1, 0.1]}]})");
    files.Add("content/stage.json", Stage(objects));
    auto content = Content::Load(files, "content");
    if (!content) {
        state.SkipWithError(content.error().ToString().c_str());
        return;
    }
    std::vector<double> instantiate, frames;
    for (auto _ : state) {
        Engine engine;
        auto t0 = Clock::now();
        Instantiate(*(*content)->FindTemplate("stage"));
        instantiate.push_back(MicrosSince(t0));
        engine.Step();  // Start calls
        for (int f = 0; f < 30; ++f) {
            t0 = Clock::now();
            engine.Step();
            frames.push_back(MicrosSince(t0));
        }
    }
    const double frame = Quantile(frames, 0.5);
    state.counters["objects"] = objects;
    state.counters["instantiate_us"] = Quantile(instantiate, 0.5);
    state.counters["frame_us"] = frame;
    state.counters["frame_ns_each"] = frame * 1000 / objects;
}

std::unique_ptr<GameHost> StartWith(const std::string& content) {
    ResetGameStatics();
    GameOptions options;
    options.contentDir = content;
    options.memoryStore = true;
    options.servicesConfig = SourceDir() + "/config/services.json";
    options.eventsPath = ScratchDir() + "/events.jsonl";
    auto host = GameHost::Start(options);
    if (!host) Die(host.error().ToString());
    return std::move(*host);
}

bool Showing(GameHost& host, const std::string& line) {
    for (DialogueBoxUI* b : host.engine().scene().FindObjectsOfType<DialogueBoxUI>())
        if (b->currentDialogue == line) return true;
    return false;
}

void Lines(benchmark::State& state, int lines) {
    const std::string dir = ContentWithLines(lines);
    DiskFiles disk;
    std::vector<double> load, loadLevel, early, late;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto content = Content::Load(disk, dir);
        load.push_back(MicrosSince(t0));
        if (!content) {
            state.SkipWithError(content.error().ToString().c_str());
            return;
        }

        auto host = StartWith(dir);
        host->Step();
        LevelManager* loader = LevelManager::instance.get();
        for (int i = 0; i < 10; ++i) {
            t0 = Clock::now();
            loader->LoadLevel();
            loadLevel.push_back(MicrosSince(t0));
            host->Step();
        }
        // Each line: a second to type and read it, then a tap moves on.
        const Vec2 centre{540, 960};
        // A tap that lands while a line still types finishes it instead of
        // moving on: a few more seconds for those, none past the last line.
        const std::string last = LineText(lines - 1, lines);
        for (int line = 0; line < lines + 10 && !Showing(*host, last); ++line) {
            for (int f = 0; f < 60; ++f) {
                if (f == 58) host->input().TouchDown(0, centre);
                if (f == 59) host->input().TouchUp(0, centre);
                t0 = Clock::now();
                host->Step();
                const double us = MicrosSince(t0);
                if (line < 10) early.push_back(us);
                if (line >= lines - 10 && line < lines) late.push_back(us);
            }
        }
        if (!Showing(*host, last)) {
            std::string shown;
            for (DialogueBoxUI* b : host->engine().scene().FindObjectsOfType<DialogueBoxUI>())
                shown += " '" + b->currentDialogue + "'";
            state.SkipWithError(("the level did not reach its last line; it shows" + shown).c_str());
            return;
        }
    }
    state.counters["lines"] = lines;
    state.counters["content_ms"] = Quantile(load, 0.5) / 1000;
    state.counters["loadlevel_us"] = Quantile(loadLevel, 0.5);
    state.counters["frame_early_us"] = Quantile(early, 0.5);
    state.counters["frame_late_us"] = Quantile(late, 0.5);
}

}  // namespace

void RegisterScaleBenchmarks() {
    int order = 100;
    for (int n : {100, 1000, 10000}) {
        const std::string name = "Objects/" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(), [n](benchmark::State& s) { Objects(s, n); })
            ->Iterations(n > 1000 ? 3 : 10)
            ->Unit(benchmark::kMillisecond);
        AddRow(order++, "Objects: " + std::to_string(n) + " sprites, one frame, median", name, "frame_us", "us")
            .With("frame_ns_each", "per object", "ns")
            .With("instantiate_us", "instantiating them", "us")
            .Growth();
    }
    order = 120;
    for (int n : {10, 100, 1000}) {
        const std::string name = "Lines/" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(), [n](benchmark::State& s) { Lines(s, n); })
            ->Iterations(n > 100 ? 1 : 3)
            ->Unit(benchmark::kMillisecond);
        AddRow(order++, "Lines: a level of " + std::to_string(n) + " lines, one frame at its first lines, median",
               name, "frame_early_us", "us")
            .With("frame_late_us", "at its last lines", "us")
            .With("loadlevel_us", "LoadLevel", "us")
            .With("content_ms", "reading the content", "ms")
            .Growth();
    }
}

}  // namespace mw::bench
