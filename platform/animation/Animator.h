#pragma once
// Plays an AnimatorController on its GameObject: keeps the parameters, one
// current state per layer, and (through the AnimationSystem, in the frame's
// animation phase) advances the states, takes transitions, writes curves and
// fires clip events.
//
// Each frame, for every active and enabled Animator in creation order, and
// for each layer in order, with delta = scaled frame time x `speed`:
//  - Transitions are tested before the layer moves, whenever it reaches an
//    exit time, and after it has moved: any-state ones first, then the
//    current state's, in the order written. The first whose conditions hold
//    (and whose exit time is reached, if it has one) enters its destination
//    at time 0 and clears the triggers it tested; a trigger stays set until
//    then. The new state goes on with the rest of the frame's time, so
//    chained timelines keep their exact total length.
//  - The state moves by delta x state speed. Every event whose time it
//    reaches fires, in time order, calling the operation of that name on
//    every component of this GameObject that registers one (an event nobody
//    handles gives one warning per name). A looping clip wraps and fires its
//    events again on every pass; a non-looping one holds its last pose and
//    fires its events once. An event is never fired twice in one pass and
//    never skipped.
//  - Curves are written once the layer has moved (layers later in the list
//    win), and when a state has just been entered.
//
// Holding the timeline: speed 0 (or less) holds everything exactly where it
// is: no time passes, no transition is taken, no curve is written, no event
// fires. When an event sets speed to 0 (checked after each event), the layer
// stops at that event's time: the later events of this frame, including those
// at the same time, wait, and fire in order once speed is above 0 again.
// Layers after it in the same frame see speed 0 too.
// During an event it is also safe to destroy or deactivate this object or
// disable the Animator (nothing more fires for it this frame; a deactivated
// one resumes just after that event when it is active again), to set
// parameters (transitions are tested once the layer has moved), and to Play a
// state (the old state's remaining events are dropped and the new state
// starts at 0, moving from the next frame).
//
// Play switches at once, wherever it is called; parameters only take effect
// in the next animation phase, so state queries right after a SetTrigger
// still describe the state it will leave.
//
// Deactivating the object or disabling the Animator keeps the current states,
// their times and the parameters; it goes on from there when active again.
// Assigning another controller starts over from its defaults.
// A state without a clip has length 0 and normalised time 1 from the start;
// it stays until one of its transitions goes (the "wait for a choice" state).
// Unknown parameter, state or layer names give one warning each and change
// nothing; a controller that fails its check gives one warning and plays
// nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"  // so that Ref<Animator> fields resolve

namespace mw {

class Animator : public Component {
    MW_COMPONENT(Animator, Component)
public:
    const AnimatorController* controller = nullptr;
    float speed = 1;  // multiplies every layer; 0 holds the timeline

    bool HasParameter(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name);  // also reads whether a trigger is set
    int GetInteger(std::string_view name);
    float GetFloat(std::string_view name);

    // Enters the state from its start now. Layer -1: the first layer that has it.
    void Play(std::string_view state, int layer = -1);

    int layerCount();
    // "" when the layer does not exist or nothing plays.
    std::string GetCurrentStateName(int layer = 0);
    bool IsInState(std::string_view state, int layer = 0);
    // Seconds of one pass of the current state: clip length / state speed
    // (0 without a clip, infinite at state speed 0).
    float GetCurrentStateLength(int layer = 0);
    // Passes done plus the fraction of the current one; keeps growing past 1
    // while a non-looping state holds its end.
    float GetNormalizedTime(int layer = 0);

protected:
    void Awake() override;

private:
    friend class AnimationSystem;

    enum class Flow { Go, StopLayer, StopAll };

    struct ParamValue {
        float number = 0;
        int integer = 0;
        bool flag = false;
    };
    struct Binding {
        Ref<GameObject> object;
        Ref<Component> component;
    };
    struct LayerState {
        int state = -1;
        double local = 0;        // clip seconds into the current pass
        int pass = 0;            // passes completed (looping clips)
        size_t nextEvent = 0;    // first event of this pass not fired yet
        unsigned serial = 0;     // bumped on every state entry
        bool posePending = true; // entered, curves not written yet
        unsigned boundSerial = ~0u;
        std::vector<Binding> bindings;
    };

    // Links to the controller when it changed; false when nothing can play.
    bool Ready();
    void Tick(float dt);
    Flow StepLayer(size_t layer, double budget);
    Flow Advance(size_t layer, double amount);
    Flow FireUpTo(size_t layer, double upTo);
    void Dispatch(const AnimationEvent& e, const AnimationClip& clip);
    bool TryTransition(size_t layer);
    bool Holds(const AnimatorTransition& t, size_t layer) const;
    double ToExitTime(const AnimatorTransition& t, size_t layer) const;
    double NextExitBoundary(size_t layer) const;
    void Enter(size_t layer, int state);
    void WritePose(size_t layer);

    const AnimatorState* StateOf(size_t layer) const;
    // The parameter if it exists and is of `kind` (or a trigger, when `triggerToo`).
    ParamValue* Param(std::string_view name, AnimatorParameterKind kind, const char* use, bool triggerToo = false);
    bool ValidLayer(int layer, const char* use);
    void WarnOnce(const std::string& key, const std::string& text);
    std::string Who() const;

    const AnimatorController* linked_ = nullptr;
    bool playable_ = false;
    unsigned generation_ = 0;  // bumped when the controller is linked anew
    std::vector<ParamValue> params_;
    std::vector<LayerState> layers_;
    std::vector<std::string> warned_;
};

}  // namespace mw
