// Removing and moving many children of one parent, and the destroy pass of a
// frame that destroys nothing: each should grow linearly with the number of
// children (n = 1,000, 8,000 and 32,000, all under one parent).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace mw::bench {
namespace {

struct Family {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{.seed = 7});
    GameObject* parent = nullptr;
    GameObject* other = nullptr;
    std::vector<GameObject*> kids;

    explicit Family(int n) {
        Scene& scene = engine->scene();
        parent = scene.CreateObject("Parent");
        other = scene.CreateObject("Other");
        kids.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            GameObject* o = scene.CreateObject("Child", parent);
            o->AddComponent<SpriteRenderer>();
            kids.push_back(o);
        }
        engine->Step();
    }
};

void Children(benchmark::State& state, int n) {
    std::vector<double> destroy, reparent, first, idle;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Family f(n);
            state.ResumeTiming();
            // Every child destroyed in one frame, in order: the sweep at its end.
            for (GameObject* o : f.kids) f.engine->scene().Destroy(o);
            auto t0 = Clock::now();
            f.engine->scene().ProcessDestroyQueue();
            destroy.push_back(MicrosSince(t0));
            state.PauseTiming();
        }
        {
            Family f(n);
            // A sweep with nothing to destroy, in a scene of n components.
            auto t0 = Clock::now();
            for (int i = 0; i < 100; ++i) f.engine->scene().ProcessDestroyQueue();
            idle.push_back(MicrosSince(t0) / 100);
            state.ResumeTiming();
            // Every child moved to another parent, in order.
            t0 = Clock::now();
            for (GameObject* o : f.kids) o->SetParent(f.other);
            reparent.push_back(MicrosSince(t0));
            // And back, always taking the first child, then read in order.
            t0 = Clock::now();
            while (f.other->childCount() > 0) f.other->child(0)->SetParent(f.parent);
            first.push_back(MicrosSince(t0));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["children"] = n;
    state.counters["destroy_ms"] = Quantile(destroy, 0.5) / 1000;
    state.counters["reparent_ms"] = Quantile(reparent, 0.5) / 1000;
    state.counters["reparent_first_ms"] = Quantile(first, 0.5) / 1000;
    state.counters["idle_sweep_us"] = Quantile(idle, 0.5);
    state.counters["destroy_ns_each"] = Quantile(destroy, 0.5) * 1000 / n;
    state.counters["reparent_ns_each"] = Quantile(reparent, 0.5) * 1000 / n;
}

}  // namespace

void RegisterChildrenBenchmarks() {
    int order = 140;
    for (int n : {1000, 8000, 32000}) {
        const std::string name = "Children/" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(), [n](benchmark::State& s) { Children(s, n); })
            ->Iterations(n > 8000 ? 3 : 5)
            ->Unit(benchmark::kMillisecond);
        AddRow(order++, "Children: destroying " + std::to_string(n) + " of one parent in one frame", name,
               "destroy_ms", "ms")
            .With("destroy_ns_each", "per child", "ns")
            .With("reparent_ms", "moving them all to another parent", "ms")
            .With("reparent_first_ms", "moving them back, always the first", "ms")
            .With("idle_sweep_us", "a sweep with nothing destroyed", "us")
            .Growth();
    }
}

}  // namespace mw::bench
