// A reward burst from the real emitter and particle components: Emit spawns
// the particles (each an object with a sprite), then frames run until the
// last one has died. Live frames are those in which every particle still
// lives; dying frames those in which some go. The whole frame is timed,
// draw list included.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "feedback/RewardParticles2D.h"
#include "platform/content/Content.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Template.h"
#include "platform/render/RenderSystem.h"

namespace mw::bench {
namespace {

const char* kRecords = R"({"records": [{"type": "Sprite", "id": "coin", "size": [0.4, 0.4],
  "shapes": [{"kind": "circle", "center": [0, 0], "radius": 0.2, "fill": [1, 0.85, 0.1, 1]}]}]})";
const char* kCoin = R"({"template": "fx/coin", "root": {"name": "Coin",
  "components": [{"type": "SpriteRenderer", "sprite": "coin", "sortingOrder": 20},
                 {"type": "RewardParticle", "spriteRenderer": ".", "speedCutter": 2}]}})";

// Coins fly out, then home in on the counter, as a level's reward does.
std::string Stage(int quantity) {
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
        engine->Step();
        state.ResumeTiming();

        const auto start = Clock::now();
        auto t0 = Clock::now();
        emitter->Emit();
        emit.push_back(MicrosSince(t0));
        t0 = Clock::now();
        engine->Step();  // every particle's Start
        first.push_back(MicrosSince(t0));
        const size_t n = static_cast<size_t>(quantity);
        while (fx->childCount() > 0) {
            t0 = Clock::now();
            engine->Step();
            const double us = MicrosSince(t0);
            (fx->childCount() == n ? live : dying).push_back(us);
            if (fx->childCount() == n && live.size() == 1)
                items = static_cast<double>(engine->Get<RenderSystem>()->drawList().ItemCount());
        }
        total.push_back(MicrosSince(start));

        state.PauseTiming();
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
    state.counters["live_ns_each"] = Quantile(live, 0.5) * 1000 / quantity;
}

// Not the game's code: a sketch of the same burst kept as plain data in the
// emitter (one array, one loop, one draw item per particle, no scene object
// per particle), to size what a particle system of that shape would cost.
void PlainDataParticles(benchmark::State& state, int quantity) {
    struct Particle {
        Vec3 position, last;
        Vec2 direction;
        Quat rotation;
        float speed, spin, lifetime, delay, timer = 0;
    };
    ColorGradient colour;
    colour.keys = {{0, Color::White()}, {0.8f, Color::White()}, {1, Color{1, 1, 1, 0}}};
    FloatCurve size;
    size.keys = {{0, 0.6f}, {0.2f, 1}, {1, 0.4f}};
    const Camera::Projection projection{{0, 0, -10}, 192, 540, 960};
    const Vec3 target{3, 8, 0};
    const std::string path = "Stage/Fx";
    Sprite coin;
    coin.size = {0.4f, 0.4f};
    std::vector<double> live;
    DrawLayer layer;
    for (auto _ : state) {
        state.PauseTiming();
        Rng rng(7);
        std::vector<Particle> ps(static_cast<size_t>(quantity));
        for (int i = 0; i < quantity; ++i) {
            const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(quantity);
            Particle& p = ps[static_cast<size_t>(i)];
            p.position = p.last = Quat::FromZDegrees(45).Rotate({std::cos(a), 0.5f * std::sin(a), 0});
            p.direction = p.position.xy();
            p.rotation = Quat::FromZDegrees(rng.Range(0.0f, 360.0f));
            p.lifetime = rng.Range(1.0f, 1.5f);
            p.speed = rng.Range(0.5f, 1.0f);
            p.spin = rng.Range(-90.0f, 90.0f);
            p.delay = rng.Range(0.3f, 0.6f);
        }
        state.ResumeTiming();
        const float dt = 1.0f / 60.0f;
        for (int frame = 0; frame < 60; ++frame) {  // all alive: the shortest life is 1 s
            auto t0 = Clock::now();
            layer.items.clear();
            for (Particle& p : ps) {
                const float k = p.timer / p.lifetime;
                const float s = size.Evaluate(k);
                p.rotation = p.rotation * Quat::FromZDegrees(p.spin * dt);
                if (p.timer >= p.delay) {
                    const float u = Clamp01((p.timer - p.delay) / (p.lifetime - p.delay));
                    p.position = Lerp(p.last, target, u);
                } else {
                    p.position = p.position + Vec3{p.direction.x, p.direction.y, 0} * (p.speed * 2 * dt);
                    p.last = p.position;
                }
                p.timer += dt;
                DrawItem& item = layer.items.emplace_back();
                item.kind = DrawKind::Sprite;
                item.sprite = &coin;
                item.size = coin.size;
                item.color = colour.Evaluate(k);
                item.sortingOrder = 20;
                const Vec2 o = projection.Apply(p.position).xy();
                const Vec2 x = projection.Apply(p.position + p.rotation.Rotate({s, 0, 0})).xy();
                const Vec2 y = projection.Apply(p.position + p.rotation.Rotate({0, s, 0})).xy();
                item.transform = Affine2::FromPoints(o, x, y);
                item.path = path;
            }
            live.push_back(MicrosSince(t0));
        }
    }
    state.counters["particles"] = quantity;
    state.counters["live_median_ms"] = Quantile(live, 0.5) / 1000;
    state.counters["live_ns_each"] = Quantile(live, 0.5) * 1000 / quantity;
}

}  // namespace

void RegisterParticleBenchmarks() {
    int order = 110;
    for (int quantity : {1000, 10000, 30000}) {
        const std::string name = "Particles/" + std::to_string(quantity);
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
    benchmark::RegisterBenchmark("Particles/plain-data/10000", [](benchmark::State& s) { PlainDataParticles(s, 10000); })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    AddRow(32, "Sketch, not the game: 10,000 particles as plain data in the emitter, one frame, median",
           "Particles/plain-data/10000", "live_median_ms", "ms")
        .With("live_ns_each", "per particle", "ns");
    AddRow(30, "10,000 live reward particles, one frame, median", "Particles/10000", "live_median_ms", "ms")
        .Budget(2, "≤ 2 ms")
        .With("live_p99_ms", "p99", "ms");
    AddRow(31, "The same burst: Emit of 10,000 (then the frame after it, the worst frame while they die)",
           "Particles/10000", "emit_ms", "ms")
        .With("first_frame_ms", "then", "ms")
        .With("dying_max_ms", "dying", "ms");
}

}  // namespace mw::bench
