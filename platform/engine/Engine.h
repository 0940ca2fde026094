#pragma once
// The frame loop. One frame, in this fixed order (docs/architecture.md):
//   1. time      advance scaled and real time by the frame time
//   2. input     systems' BeginFrame: touches, pointer and gesture events
//   3. start     Start of components that have not started
//   4. physics   while a fixed step fits: FixedUpdate, then systems' PhysicsStep
//   5. update    Start of components made during physics, then Update
//   6. routines  frame, seconds, real-seconds and condition waits resume
//   7. animation systems' Animate: timelines advance, their events fire
//   8. late      LateUpdate
//   9. draw      systems' Draw: the draw list is collected
//  10. end       end-of-frame waits resume
//  11. destroy   objects and components destroyed in this frame go
//  12. clear     systems' EndFrame
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

namespace mw {

struct EngineConfig {
    float frameTime = 1.0f / 60.0f;     // seconds of one headless frame
    float fixedDeltaTime = 0.02f;       // seconds of one physics step
    float maxFrameTime = 0.1f;          // a real frame longer than this counts as this
    uint64_t seed = 1;                  // random source
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    const Clock& clock() const { return clock_; }
    Rng& random() { return rng_; }
    const EngineConfig& config() const { return config_; }

    void SetTimeScale(float scale) { clock_.timeScale = scale < 0 ? 0 : scale; }

    // Called once at the very end of every frame, after phase 12: where the
    // host commits the frame's saved progress.
    void SetFrameEndHook(std::function<void()> hook) { frameEnd_ = std::move(hook); }

    // Off, frames skip the draw phase: the draw list is only read by front
    // ends, so a replay no one watches need not collect it. The list left
    // is the last one drawn until the next frame that draws.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }

    // One frame of the fixed frame time.
    void Step() { Step(config_.frameTime); }
    // One frame of `realSeconds` (front ends), capped at maxFrameTime so a
    // stall does not jump the story.
    void Step(float realSeconds);
    void RunFrames(int frames);
    void RunSeconds(float seconds);
    // Runs frames until `done` holds (checked after each frame); false if it
    // did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000);

    template <class S>
    S* Get() const {
        for (const auto& [type, system] : systems_)
            if (type == &S::StaticSystemType()) return static_cast<S*>(system.get());
        return nullptr;
    }

    // The engine the game runs in; set while an Engine lives.
    static Engine* Current();

private:
    bool drawing_ = true;
    EngineConfig config_;
    Clock clock_;
    Rng rng_;
    double physicsAccumulator_ = 0;
    std::unique_ptr<Scene> scene_;
    std::vector<std::pair<const SystemType*, std::unique_ptr<EngineSystem>>> systems_;
    Engine* previous_ = nullptr;
    std::function<void()> frameEnd_;
};

// Time as game code reads it: the running engine's clock.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static uint64_t frameCount();
};

}  // namespace mw
