#pragma once
// An engine service with a place in the frame (input, physics, animation,
// drawing, ...). Systems register themselves; every Engine makes one of each,
// so adding a service does not touch the frame loop.
#include <memory>
#include <vector>

namespace mw {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Phase hooks, called in `order` (lower first) within each phase.
    virtual void BeginFrame() {}           // input: read touches, send pointer events
    virtual void PhysicsStep(float) {}     // after FixedUpdate, once per physics step
    virtual void Animate(float) {}         // advance animation by scaled time; fire events
    virtual void Draw() {}                 // collect what the front end draws
    virtual void EndFrame() {}             // after destruction: clear per-frame state

    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

struct SystemType {
    const char* name;
    int order;
    std::unique_ptr<EngineSystem> (*create)();

    static bool Register(const SystemType* type);
    static const std::vector<const SystemType*>& All();
};

}  // namespace mw

// In the system's class body: `MW_SYSTEM(Physics2D)`; in its source, at
// namespace scope: `MW_DEFINE_SYSTEM(Physics2D, 20)`.
#define MW_SYSTEM(Class) \
public:                  \
    static const ::mw::SystemType& StaticSystemType();

#define MW_DEFINE_SYSTEM(Class, Order)                                                         \
    const ::mw::SystemType& Class::StaticSystemType() {                                        \
        static const ::mw::SystemType type{#Class, Order, []() -> std::unique_ptr<::mw::EngineSystem> { \
                                               return std::make_unique<Class>();               \
                                           }};                                                 \
        return type;                                                                           \
    }                                                                                          \
    [[maybe_unused]] static const bool Class##_system_registered =                             \
        ::mw::SystemType::Register(&Class::StaticSystemType());
