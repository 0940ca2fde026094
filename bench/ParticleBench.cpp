// A reward burst from the real emitter and its particle template: Emit
// spawns the particles (plain data in a batch on the parent), then frames
// run until the last one has died. Live frames are those in which every
// particle still lives; dying frames those in which some go. The whole
// frame is timed, draw list included.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "feedback/RewardParticleBatch.h"
#include "feedback/RewardParticles2D.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/render/RenderSystem.h"

namespace mw::bench {
namespace {

// The three JSON texts refer to one another by id: the stage's emitter names the template
// "fx/coin", whose renderer names the sprite "coin". Renaming an id means changing it in both
// places.
const char* kRecords = R"({"records": [{"type": "Sprite", "id": "coin", "size": [0.4, 0.4],
  "shapes": [{"kind": "circle", "center": [0, 0], "radius": 0.2, "fill": [1, 0.85, 0.1, 1]}]}]})";
const char* kCoin = R"({"template": "fx/coin", "root": {"name": "Coin",
  "components": [{"type": "SpriteRenderer", "sprite": "coin", "sortingOrder": 20},
                 {"type": "RewardParticle", "spriteRenderer": ".", "speedCutter": 2}]}})";

// Coins fly out, then home in on the counter, as a level's reward does.
std::string Stage(int quantity) {
    // Both ends of the quantity range are the same number (1000 gives [1000, 1000]), so the burst
    // size is known in advance. Particles counts on this when it compares liveCount with the
    // quantity to tell live frames from dying ones.
    const std::string q = std::to_string(quantity);
    return R"({"template": "stage", "root": {"name": "Stage", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Fx"},
  {"name": "Counter", "position": [3, 8, 0]},
  {"name": "Emitter", "components": [{"type": "RewardParticles2D", "particleTemplate": "fx/coin",
     "parent": "Fx", "target": "Counter", "quantity": [)" +
           q + ", " + q + R"(], "startRotation": [0, 360], "startSpeed": [0.5, 1],
     "rotationSpeed": [-90, 90], "lifetime": [1, 1.5], "willSend": true, "sendDelay": [0.3, 0.6],
     "elipseSize": [1, 0.5],
     "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.8, "color": [1, 1, 1, 1]},
                           {"time": 1, "color": [1, 1, 1, 0]}],
     "sizeOverLifetime": [[0, 0.6], [0.2, 1], [1, 0.4]]}]}]}})";
}

struct Burst {
    double emit = 0, first = 0;
    std::vector<double> live, dying;
};

// The content is loaded once, and each iteration builds a new engine and stage from it with the
// same seed. The sample lists outlive the iterations: emit, first and total gain one value per
// burst, live and dying one per frame. All are in microseconds until the counters are set.
void Particles(benchmark::State& state, int quantity) {
    MemoryFiles files;
    files.Add("content/records.json", kRecords);
    files.Add("content/coin.json", kCoin);
    files.Add("content/stage.json", Stage(quantity));
    auto content = Content::Load(files, "content");
    if (!content) {
        state.SkipWithError(content.error().ToString().c_str());
        return;
    }
    std::vector<double> emit, first, live, dying, total;
    double items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(EngineConfig{.seed = 7});
        GameObject* root = Instantiate(*(*content)->FindTemplate("stage"));
        auto* emitter = root->Find("Emitter")->GetComponent<RewardParticles2D>();
        GameObject* fx = root->Find("Fx");
        // The stage's own first frame, with its Start calls, runs while timing is paused, so it
        // does not count towards the burst.
        engine->Step();
        state.ResumeTiming();

        // Runs from Emit to the last death, while t0 is restarted for each piece inside it.
        const auto start = Clock::now();
        auto t0 = Clock::now();
        emitter->Emit();
        emit.push_back(MicrosSince(t0));
        t0 = Clock::now();
        engine->Step();  // the batch's Start and the burst's first move
        first.push_back(MicrosSince(t0));
        const size_t n = static_cast<size_t>(quantity);
        // Looked up only after Emit, which is what puts the batch on the emitter's parent, Fx.
        const RewardParticleBatch* batch = fx->GetComponent<RewardParticleBatch>();
        if (!batch) {
            state.SkipWithError("no particles");
            return;
        }
        while (batch->liveCount() > 0) {
            t0 = Clock::now();
            engine->Step();
            // The count is taken after the step, so the frame that loses the first particle is
            // already a dying one: of 1000, a step that leaves 1000 is live and one that leaves
            // 999 is dying.
            const double us = MicrosSince(t0);
            (batch->liveCount() == n ? live : dying).push_back(us);
            // True once in the whole run, after the first live frame of the first burst, since
            // live is never cleared. The reading falls outside that frame's sample.
            if (batch->liveCount() == n && live.size() == 1)
                items = static_cast<double>(engine->Get<RenderSystem>()->drawList().ItemCount());
        }
        total.push_back(MicrosSince(start));

        state.PauseTiming();
        // Tearing down the world is kept out of the timing, and the old engine is gone before the
        // next iteration makes its own.
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["particles"] = quantity;
    state.counters["draw_items"] = items;
    state.counters["emit_ms"] = Quantile(emit, 0.5) / 1000;
    state.counters["first_frame_ms"] = Quantile(first, 0.5) / 1000;
    state.counters["live_median_ms"] = Quantile(live, 0.5) / 1000;
    state.counters["live_p99_ms"] = Quantile(live, 0.99) / 1000;
    state.counters["dying_max_ms"] = Quantile(dying, 1.0) / 1000;
    state.counters["burst_ms"] = Quantile(total, 0.5) / 1000;
    // Microseconds to nanoseconds, shared among the particles: a 500 us frame of 10,000 gives 50.
    state.counters["live_ns_each"] = Quantile(live, 0.5) * 1000 / quantity;
}

}  // namespace

void RegisterParticleBenchmarks() {
    int order = 110;
    for (int quantity : {1000, 10000, 30000}) {
        const std::string name = "Particles/" + std::to_string(quantity);
        // The quantity is captured by value because the benchmark runs after this loop has ended.
        benchmark::RegisterBenchmark(name.c_str(), [quantity](benchmark::State& s) { Particles(s, quantity); })
            ->Iterations(quantity > 10000 ? 2 : 3)
            ->Unit(benchmark::kMillisecond);
        AddRow(order++, "Particles: " + std::to_string(quantity) + " live, one frame, median", name, "live_median_ms",
               "ms")
            .With("live_ns_each", "per particle", "ns")
            .With("emit_ms", "Emit", "ms")
            .With("dying_max_ms", "worst frame while they die", "ms")
            .Growth();
    }
    // This row and the next register no benchmark of their own. They read counters of the 10,000
    // run above, so that size must stay in the loop and the name must match.
    AddRow(30, "10,000 live reward particles, one frame, median", "Particles/10000", "live_median_ms", "ms")
        .Budget(0.5, "≤ 0.5 ms")
        .With("live_p99_ms", "p99", "ms");
    AddRow(31, "The same burst: Emit of 10,000 (then the frame after it, the worst frame while they die)",
           "Particles/10000", "emit_ms", "ms")
        .Budget(1, "≤ 1 ms")
        .With("first_frame_ms", "then", "ms")
        .With("dying_max_ms", "dying", "ms");
}

}  // namespace mw::bench
