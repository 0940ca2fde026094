/*
 * Builds a scene and one instance of each registered system, then drives them through the phases
 * of a frame. The Run methods are loops over Step. g_engine names the engine that Current and Time
 * answer for; the constructor and Step both point it at their own engine. Step restores the
 * caller's engine at its end, so one engine can be stepped from inside another's frame.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

namespace mw {
namespace {
Engine* g_engine = nullptr;

std::vector<const SystemType*>& SystemTypes() {
    static std::vector<const SystemType*> types;
    return types;
}
}  // namespace

bool SystemType::Register(const SystemType* type) {
    SystemTypes().push_back(type);
    return true;
}

const std::vector<const SystemType*>& SystemType::All() { return SystemTypes(); }

Engine* Engine::Current() { return g_engine; }

Engine::Engine(EngineConfig config) : config_(config), rng_(config.seed) {
    clock_.fixedDeltaTime = config_.fixedDeltaTime;
    previous_ = g_engine;
    g_engine = this;
    scene_ = std::make_unique<Scene>(clock_);
    Scene::SetCurrent(scene_.get());
    // Sorts a copy, leaving the shared registry alone. The sort is stable, so systems of equal
    // order keep their registration order.
    std::vector<const SystemType*> types = SystemType::All();
    std::stable_sort(types.begin(), types.end(),
                     [](const SystemType* a, const SystemType* b) { return a->order < b->order; });
    for (const SystemType* t : types) {
        auto s = t->create();
        // Set only after create returns, so a system's constructor must not use engine().
        s->engine_ = this;
        systems_.emplace_back(t, std::move(s));
    }
}

Engine::~Engine() {
    scene_.reset();  // components may still ask for systems while they go
    systems_.clear();
    g_engine = previous_;
    Scene::SetCurrent(previous_ ? &previous_->scene() : nullptr);
}

void Engine::Step(float realSeconds) {
    // With the default limits a 2.5 s stall counts as 0.1 s, which at time scale 1 is five physics
    // steps.
    if (realSeconds > config_.maxFrameTime) realSeconds = config_.maxFrameTime;
    if (realSeconds < 0) realSeconds = 0;
    Engine* outer = g_engine;
    g_engine = this;
    Scene::SetCurrent(scene_.get());

    clock_.frame += 1;
    clock_.unscaledDeltaTime = realSeconds;
    clock_.deltaTime = realSeconds * clock_.timeScale;
    clock_.unscaledTime += realSeconds;
    clock_.time += clock_.deltaTime;

    clock_.phase = FramePhase::Input;
    for (auto& [t, s] : systems_) s->BeginFrame();

    scene_->RunPendingStarts();

    clock_.phase = FramePhase::Physics;
    // The remainder carries over. At 1/60 s frames and 0.02 s steps, the first frame runs no step,
    // the second runs one and keeps about 0.0133 s. Scaled time is used, so a time scale of 0 adds
    // nothing.
    physicsAccumulator_ += clock_.deltaTime;
    // Half a microsecond of slack so that a frame of exactly one step runs it.
    while (clock_.fixedDeltaTime > 0 && physicsAccumulator_ + 5e-7 >= clock_.fixedDeltaTime) {
        // The slack can leave this slightly below zero; the next frame pays it back, so no time is
        // gained.
        physicsAccumulator_ -= clock_.fixedDeltaTime;
        scene_->CallFixedUpdate();
        for (auto& [t, s] : systems_) s->PhysicsStep(clock_.fixedDeltaTime);
    }

    clock_.phase = FramePhase::Update;
    scene_->RunPendingStarts();
    scene_->CallUpdate();

    clock_.phase = FramePhase::Routines;
    scene_->routines().ResumeFrameWaits();

    clock_.phase = FramePhase::Animation;
    for (auto& [t, s] : systems_) s->Animate(clock_.deltaTime);

    clock_.phase = FramePhase::LateUpdate;
    scene_->CallLateUpdate();

    clock_.phase = FramePhase::Draw;
    if (drawing_)
        for (auto& [t, s] : systems_) s->Draw();

    clock_.phase = FramePhase::EndOfFrame;
    scene_->routines().ResumeEndOfFrame();

    clock_.phase = FramePhase::Destroy;
    scene_->ProcessDestroyQueue();

    for (auto& [t, s] : systems_) s->EndFrame();
    clock_.phase = FramePhase::Idle;
    // Runs before the outer engine is restored, so the hook still reads this engine's clock
    // through Time.
    if (frameEnd_) frameEnd_();
    g_engine = outer ? outer : this;
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Engine::RunSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame: at 1/60 s, 0.01 s gives 0.6 + 0.5, so one frame,
    // while 0.005 s gives none.
    int frames = static_cast<int>(seconds / config_.frameTime + 0.5f);
    RunFrames(frames);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (done()) return true;
    }
    return false;
}

// With no engine, times read as 0, but the fixed step reads as 0.02, the EngineConfig default, and
// the scale as 1.
float Time::deltaTime() { return g_engine ? g_engine->clock().deltaTime : 0.0f; }
float Time::unscaledDeltaTime() { return g_engine ? g_engine->clock().unscaledDeltaTime : 0.0f; }
float Time::time() { return g_engine ? static_cast<float>(g_engine->clock().time) : 0.0f; }
float Time::unscaledTime() { return g_engine ? static_cast<float>(g_engine->clock().unscaledTime) : 0.0f; }
float Time::fixedDeltaTime() { return g_engine ? g_engine->clock().fixedDeltaTime : 0.02f; }
float Time::timeScale() { return g_engine ? g_engine->clock().timeScale : 1.0f; }
uint64_t Time::frameCount() { return g_engine ? g_engine->clock().frame : 0; }

}  // namespace mw
