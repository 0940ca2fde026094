/*
 * Runs a layered state machine of timelines for one object. Ready ties the runtime arrays to the
 * assigned controller, and both the public calls and Tick go through it, so they agree on one set
 * of parameters and layer states. Each frame Tick takes the layers in order: StepLayer alternates
 * TryTransition with Advance, Advance fires events through FireUpTo and Dispatch, and WritePose
 * then samples the curves. Events and activation callbacks can re-enter this object, so the steps
 * compare generation_ (controller relinked) and serial (state entered anew) after calling out, and
 * fetch layer data by index again.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace mw {
namespace {
// Transitions one layer may take in one frame before it waits for the next;
// only a loop of instant transitions reaches it.
constexpr int kMaxHops = 16;
// Clip seconds within which an exit time counts as reached.
constexpr double kEpsilon = 1e-6;
}  // namespace

MW_DEFINE_COMPONENT(Animator) {
    // The reader below is attached with back(), so it must directly follow this call; another
    // Field call in between would receive the controller's reader instead.
    t.Field("controller", &Animator::controller);
    // A template that uses a controller checks it, so a broken one stops loading.
    t.table().back().read = [](void* member, const Value& v, LoadContext& ctx) -> Status {
        if (Status s = ReadMember<const AnimatorController*>(member, v, ctx)) return s;
        // The base reader has already filled the member, so the pointer can be read back here. A
        // null controller passes the load: such an Animator plays nothing until one is assigned.
        const AnimatorController* ctrl = *static_cast<const AnimatorController**>(member);
        return ctrl ? ctrl->Validate() : Ok();
    };
    t.Field("speed", &Animator::speed);
}

// Starts the default states at once. The other entry points call Ready as well, so a call made
// earlier than this, or a controller assigned later, links on first use.
void Animator::Awake() { Ready(); }

std::string Animator::Who() const { return "Animator on '" + gameObject().name + "': "; }

// The key decides what counts as a repeat, not the text. warned_ outlives a change of controller,
// so a parameter name missing from two controllers in turn is reported for the first one.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning(Who() + text);
}

// Detects a new controller by comparing pointers, so assigning the same one again neither restarts
// nor resets anything. Nearly every call passes here, which keeps the unchanged case to one
// comparison.
bool Animator::Ready() {
    if (controller == linked_) return playable_;
    // Recorded before validation, so a controller that fails is remembered with playable_ false
    // and is neither checked nor reported again on the next call.
    linked_ = controller;
    // The layers are rebuilt below and their serials start over, so a serial could match its old
    // value by chance. The generation is what tells running code that its layer data was replaced.
    ++generation_;
    playable_ = false;
    params_.clear();
    layers_.clear();
    if (!controller) return false;
    if (Status s = linked_->Validate()) {
        Log::Warning(Who() + "cannot play controller '" + linked_->id + "': " + s->ToString());
        return false;
    }
    for (const AnimatorParameter& p : linked_->parameters) {
        ParamValue v;
        const ParameterDefault& d = p.defaultValue;
        if (d.given && d.isBool) v.flag = d.flag;
        // A numeric default fills both number fields, and the parameter's kind later picks one:
        // 2.7 is stored as number 2.7 and integer 2. A bool default goes to flag, which bools and
        // triggers share.
        if (d.given && !d.isBool) {
            v.number = static_cast<float>(d.number);
            v.integer = static_cast<int>(d.number);
        }
        params_.push_back(v);
    }
    layers_.resize(linked_->layers.size());
    playable_ = true;
    // Needs layers_ at its final size, since Enter indexes into it.
    for (size_t i = 0; i < layers_.size(); ++i) Enter(i, linked_->layers[i].defaultIndex);
    return true;
}

// ---- parameters ----

Animator::ParamValue* Animator::Param(std::string_view name, AnimatorParameterKind kind, const char* use,
                                      bool triggerToo) {
    // The result points into params_, which a relink rebuilds, so use it at once and don't store
    // it.
    int i = Ready() ? linked_->FindParameter(name) : -1;
    if (i < 0) {
        WarnOnce("param:" + std::string(name),
                 "no parameter '" + std::string(name) + "'" +
                     (linked_ ? " in controller '" + linked_->id + "'" : std::string(" (no controller)")));
        return nullptr;
    }
    AnimatorParameterKind actual = linked_->parameters[i].kind;
    if (actual != kind && !(triggerToo && actual == AnimatorParameterKind::Trigger)) {
        // Indexed by the enum's numeric value, so the order here must follow
        // AnimatorParameterKind.
        static const char* kNames[] = {"bool", "int", "float", "trigger"};
        WarnOnce("kind:" + std::string(name) + ":" + use,
                 std::string(use) + ": parameter '" + std::string(name) + "' is " +
                     kNames[static_cast<int>(actual)] + ", not " + kNames[static_cast<int>(kind)]);
        return nullptr;
    }
    return &params_[i];
}

// Asks the controller directly instead of going through Param, so probing for an optional
// parameter logs nothing.
bool Animator::HasParameter(std::string_view name) { return Ready() && linked_->FindParameter(name) >= 0; }

void Animator::SetBool(std::string_view name, bool value) {
    if (ParamValue* p = Param(name, AnimatorParameterKind::Bool, "SetBool")) p->flag = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (ParamValue* p = Param(name, AnimatorParameterKind::Int, "SetInteger")) p->integer = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (ParamValue* p = Param(name, AnimatorParameterKind::Float, "SetFloat")) p->number = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (ParamValue* p = Param(name, AnimatorParameterKind::Trigger, "SetTrigger")) p->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (ParamValue* p = Param(name, AnimatorParameterKind::Trigger, "ResetTrigger")) p->flag = false;
}
bool Animator::GetBool(std::string_view name) {
    ParamValue* p = Param(name, AnimatorParameterKind::Bool, "GetBool", true);
    return p && p->flag;
}
int Animator::GetInteger(std::string_view name) {
    ParamValue* p = Param(name, AnimatorParameterKind::Int, "GetInteger");
    return p ? p->integer : 0;
}
float Animator::GetFloat(std::string_view name) {
    ParamValue* p = Param(name, AnimatorParameterKind::Float, "GetFloat");
    return p ? p->number : 0;
}

// ---- states ----

bool Animator::ValidLayer(int layer, const char* use) {
    if (!Ready()) {
        WarnOnce(std::string("noplay:") + use, std::string(use) + ": no playable controller");
        return false;
    }
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        WarnOnce("layer:" + std::to_string(layer), std::string(use) + ": controller '" + linked_->id +
                                                       "' has no layer " + std::to_string(layer));
        return false;
    }
    return true;
}

// Does no checking: the caller must have had true from Ready and must pass an existing layer.
const AnimatorState* Animator::StateOf(size_t layer) const {
    return &linked_->layers[layer].states[layers_[layer].state];
}

// Rewinds the layer without running anything: events at time 0 fire once Advance moves the
// playhead. The new serial makes WritePose drop its cached bindings and tells FireUpTo that the
// state was replaced, even when the same state is entered again.
void Animator::Enter(size_t layer, int state) {
    LayerState& L = layers_[layer];
    L.state = state;
    L.local = 0;
    L.pass = 0;
    L.nextEvent = 0;
    ++L.serial;
    L.posePending = true;
}

void Animator::Play(std::string_view state, int layer) {
    if (layer >= 0) {
        if (!ValidLayer(layer, "Play")) return;
        int s = linked_->layers[layer].FindState(state);
        if (s >= 0) return Enter(layer, s);
    } else if (Ready()) {
        // Any negative layer searches them all, and the first match wins; later layers with a
        // state of the same name stay as they are.
        for (size_t i = 0; i < layers_.size(); ++i) {
            int s = linked_->layers[i].FindState(state);
            if (s >= 0) return Enter(i, s);
        }
    } else {
        // Called for its warning alone; Ready has just failed, so it cannot succeed.
        ValidLayer(0, "Play");
        return;
    }
    WarnOnce("state:" + std::string(state), "Play: no state '" + std::string(state) + "' in controller '" +
                                                linked_->id + "'" +
                                                (layer >= 0 ? " layer " + std::to_string(layer) : std::string()));
}

int Animator::layerCount() { return Ready() ? static_cast<int>(layers_.size()) : 0; }

std::string Animator::GetCurrentStateName(int layer) {
    return ValidLayer(layer, "GetCurrentStateName") ? StateOf(layer)->name : std::string();
}

bool Animator::IsInState(std::string_view state, int layer) {
    return ValidLayer(layer, "IsInState") && StateOf(layer)->name == state;
}

float Animator::GetCurrentStateLength(int layer) {
    if (!ValidLayer(layer, "GetCurrentStateLength")) return 0;
    const AnimatorState* s = StateOf(layer);
    if (!s->clip) return 0;
    // Tested before the division below. A 3 second clip at state speed 2 gives 1.5; the Animator's
    // own speed is not counted in.
    if (s->speed <= 0) return std::numeric_limits<float>::infinity();
    return s->clip->Length() / s->speed;
}

float Animator::GetNormalizedTime(int layer) {
    if (!ValidLayer(layer, "GetNormalizedTime")) return 0;
    const AnimatorState* s = StateOf(layer);
    float len = s->clip ? s->clip->Length() : 0;
    // Covers both a missing clip and a clip of length 0, and keeps the division below from
    // dividing by zero.
    if (len <= 0) return 1;
    const LayerState& L = layers_[layer];
    // With a 2 second clip, 3 finished passes and local 0.5 this gives 3.25. A non-looping clip
    // keeps pass at 0 while local runs past the end, so local 5 gives 2.5.
    return static_cast<float>(L.pass + L.local / len);
}

// ---- playback (the AnimationSystem calls Tick in the animation phase) ----

void Animator::Tick(float dt) {
    if (!Ready()) return;
    // Remembered so that a controller swapped in by an event or by SetActive ends this frame's
    // work before old layer indices are used on new layers.
    const unsigned gen = generation_;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const double delta = static_cast<double>(dt) * speed;  // read per layer: an event may hold it
        if (delta > 0 && std::isfinite(delta)) {
            Flow f = StepLayer(i, delta);
            // StopLayer falls through on purpose: the pose at the event's time, or the first pose
            // of a newly played state, is still written and later layers get their turn.
            if (f == Flow::StopAll || generation_ != gen) return;
        }
        // Also runs when no time passes, so a state entered during a hold still shows its first
        // pose. Without a pending pose it returns at once.
        WritePose(i);
        if (generation_ != gen || !isActiveAndEnabled()) return;
    }
}

Animator::Flow Animator::StepLayer(size_t layer, double budget) {
    int hops = 0;
    for (;;) {
        if (TryTransition(layer)) {
            // The count covers the whole call. The transition that reaches the limit has already
            // been taken, so the layer rests in that new state with its pose pending.
            if (++hops >= kMaxHops) {
                WarnOnce("hops:" + std::to_string(layer),
                         "layer " + std::to_string(layer) + " of controller '" + linked_->id +
                             "' keeps switching states without time passing; it waits for the next frame");
                return Flow::Go;
            }
            continue;
        }
        // Tested after TryTransition, so the loop makes one more round once the budget is spent,
        // and a transition due at the final position is taken this frame.
        if (budget <= 0) return Flow::Go;
        const AnimatorState* st = StateOf(layer);
        if (st->speed <= 0) return Flow::Go;
        // The budget is in seconds before state speed, amount in clip seconds. With budget 0.5,
        // state speed 2 and an exit time 0.4 clip seconds away, amount drops from 1.0 to 0.4 and
        // costs 0.2, leaving 0.3 for the next state or the rest of this one.
        double amount = budget * st->speed;
        double boundary = NextExitBoundary(layer);
        if (boundary < amount) {
            amount = boundary;
            budget -= boundary / st->speed;
        } else {
            budget = 0;
        }
        if (Flow f = Advance(layer, amount); f != Flow::Go) return f;
    }
}

Animator::Flow Animator::Advance(size_t layer, double amount) {
    layers_[layer].posePending = true;
    const AnimationClip* clip = StateOf(layer)->clip;
    // Without a clip there are no events or passes, but local still counts the time spent in the
    // state.
    if (!clip) {
        layers_[layer].local += amount;
        return Flow::Go;
    }
    const double len = clip->Length();
    const bool looping = clip->loop && len > 0;
    while (amount > 0) {
        LayerState& L = layers_[layer];
        // Wrapping waits for further movement, so a layer stopping exactly at the end shows the
        // last pose, not the first. From local 1.5 in a 2 second clip, amount 1 first steps 0.5 to
        // the end, then wraps to pass 1 and steps to 0.5.
        if (looping && L.local >= len) {  // the next pass begins only once the playhead moves on
            ++L.pass;
            L.local = std::max(0.0, L.local - len);
            L.nextEvent = 0;
        }
        // A looping step never crosses the end, so the events of one pass are all fired before
        // nextEvent is rewound. A non-looping clip takes the whole amount in one step.
        double step = looping ? std::min(amount, len - L.local) : amount;
        double target = L.local + step;
        // Must come before local is set to target: when an event stops the layer, local has to
        // remain at that event's time. The limit is capped at len because a non-looping playhead
        // runs on beyond it.
        if (Flow f = FireUpTo(layer, std::min(target, len)); f != Flow::Go) return f;
        layers_[layer].local = target;
        amount -= step;
    }
    return Flow::Go;
}

Animator::Flow Animator::FireUpTo(size_t layer, double upTo) {
    const AnimationClip& clip = *StateOf(layer)->clip;
    const std::vector<AnimationEvent>& events = clip.Events();
    const unsigned gen = generation_;
    while (layers_[layer].nextEvent < events.size() && events[layers_[layer].nextEvent].time <= upTo) {
        LayerState& L = layers_[layer];
        // nextEvent moves on before the call, so an event that holds or deactivates the Animator
        // is not fired again on resuming.
        const AnimationEvent& e = events[L.nextEvent++];
        // The playhead sits on the event while it runs, so a hold keeps it here.
        L.local = e.time;
        const unsigned serial = L.serial;
        Dispatch(e, clip);
        // The generation must be tested first: after a relink, layers_ may be shorter or empty,
        // and the index on the next line would be out of range.
        if (generation_ != gen || !isActiveAndEnabled() || gameObject().IsDestroyPending()) return Flow::StopAll;
        if (layers_[layer].serial != serial || speed <= 0) return Flow::StopLayer;
    }
    return Flow::Go;
}

void Animator::Dispatch(const AnimationEvent& e, const AnimationClip& clip) {
    // Ids, not pointers: a receiver may add or remove components.
    std::vector<ObjectId> receivers;
    // Gathers the receivers before calling any of them, so components added by a receiver don't
    // get this event. Disabled components are not filtered out.
    for (const auto& c : gameObject().components())
        if (c->GetType().FindOp(e.functionName)) receivers.push_back(c->id());
    if (receivers.empty()) {
        WarnOnce("event:" + e.functionName, "event '" + e.functionName + "' of clip '" + clip.id +
                                                "': no component here has that operation");
        return;
    }
    for (ObjectId id : receivers) {
        auto* c = static_cast<Component*>(Object::Find(id));
        // An earlier receiver may have destroyed this one. The remaining receivers are still
        // called even if one sets speed to 0; FireUpTo looks at that after the whole event.
        if (!c) continue;
        if (const OpInfo* op = c->GetType().FindOp(e.functionName)) op->call(*c, e);
    }
}

// ---- transitions ----

double Animator::ToExitTime(const AnimatorTransition& t, size_t layer) const {
    const AnimationClip* clip = StateOf(layer)->clip;
    const LayerState& L = layers_[layer];
    double len = clip ? clip->Length() : 0;
    // Passes count towards the exit time, so with a 2 second clip exit time 2.5 lies 5 clip
    // seconds after entry. The result turns negative once that is behind, and the exit time then
    // stays reached until the state is left.
    return t.exitTime * len - (L.pass * len + L.local);  // clip seconds still to go
}

bool Animator::Holds(const AnimatorTransition& t, size_t layer) const {
    if (t.hasExitTime()) {
        const AnimationClip* clip = StateOf(layer)->clip;
        bool timed = clip && clip->Length() > 0;
        // A state without playable length has normalised time 1, so exit times up to 1 are reached
        // at once and larger ones never. The tolerance absorbs rounding left after stepping to a
        // boundary.
        if (timed ? ToExitTime(t, layer) > kEpsilon : t.exitTime > 1) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& p = params_[c.parameterIndex];
        // One double serves both kinds, and an int converts to it exactly, so Equals on integers
        // is exact.
        double v = linked_->parameters[c.parameterIndex].kind == AnimatorParameterKind::Int ? p.integer : p.number;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::True:
            case ConditionMode::Set: ok = p.flag; break;
            case ConditionMode::False: ok = !p.flag; break;
            case ConditionMode::Greater: ok = v > c.value; break;
            case ConditionMode::Less: ok = v < c.value; break;
            case ConditionMode::Equals: ok = v == c.value; break;
            case ConditionMode::NotEquals: ok = v != c.value; break;
            // Leaves ok false, so a condition without a mode blocks its transition.
            case ConditionMode::Unset: break;
        }
        if (!ok) return false;
    }
    return true;
}

double Animator::NextExitBoundary(size_t layer) const {
    // Infinity means no exit time lies ahead, and StepLayer then spends the whole budget in one
    // step.
    double next = std::numeric_limits<double>::infinity();
    const AnimationClip* clip = StateOf(layer)->clip;
    if (!clip || clip->Length() <= 0) return next;
    auto consider = [&](const std::vector<AnimatorTransition>& list) {
        for (const AnimatorTransition& t : list) {
            if (!t.hasExitTime()) continue;
            double at = ToExitTime(t, layer);
            // Must use the same tolerance as Holds: what counts as reached there is no boundary
            // here. Otherwise StepLayer could stop again and again at an exit time whose
            // conditions fail.
            if (at > kEpsilon) next = std::min(next, at);
        }
    };
    consider(StateOf(layer)->transitions);
    // Any-state exit times count too, even for transitions that TryTransition would skip; that
    // merely splits the movement into two steps.
    consider(linked_->layers[layer].anyState);
    return next;
}

bool Animator::TryTransition(size_t layer) {
    const AnimatorLayer& def = linked_->layers[layer];
    const int current = layers_[layer].state;
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& t : def.anyState) {
        // Without this, an any-state transition whose condition stays true would restart its own
        // destination at every test.
        if (t.toState == current && !t.toSelf) continue;
        if (Holds(t, layer)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (const AnimatorTransition& t : def.states[current].transitions)
            if (Holds(t, layer)) {
                chosen = &t;
                break;
            }
    if (!chosen) return false;
    // Clears triggers of the chosen transition alone. The parameters are shared by all layers, so
    // a trigger used up by one layer is no longer set when a later layer is tested in the same
    // frame.
    for (const AnimatorCondition& c : chosen->conditions)
        if (linked_->parameters[c.parameterIndex].kind == AnimatorParameterKind::Trigger)
            params_[c.parameterIndex].flag = false;
    Enter(layer, chosen->toState);
    return true;
}

// ---- curves ----

void Animator::WritePose(size_t layer) {
    LayerState& L = layers_[layer];
    if (!L.posePending) return;
    L.posePending = false;
    const AnimationClip* clip = StateOf(layer)->clip;
    if (!clip || clip->curves.empty()) return;
    // Objects and components are looked up once per state entry and then kept, since a path search
    // for every curve and frame would be wasteful.
    if (L.boundSerial != L.serial) {
        L.bindings.assign(clip->curves.size(), Binding{});
        L.boundSerial = L.serial;
    }
    const double len = clip->Length();
    // A non-looping playhead runs past the end, so it is clamped to hold the last pose; a looping
    // one stays within its pass.
    const float at = static_cast<float>(clip->loop ? L.local : std::min(L.local, len));
    const unsigned gen = generation_;
    for (size_t k = 0; k < clip->curves.size(); ++k) {
        const AnimationCurve& curve = clip->curves[k];
        const CurveTarget& target = clip->Targets()[k];
        Binding& b = layers_[layer].bindings[k];
        // Empty on first use and again once the object is gone, so the path is searched anew. A
        // child missing now is picked up if it appears later.
        GameObject* o = b.object.get();
        if (!o) {
            o = curve.path.empty() ? &gameObject() : gameObject().Find(curve.path);
            b.object = o;
        }
        if (!o) {
            WarnOnce("path:" + clip->id + ":" + std::to_string(k),
                     "clip '" + clip->id + "' animates '" + curve.path + "', which is not below this object");
            continue;
        }
        Transform& tr = o->transform();
        using C = CurveTarget::Channel;
        switch (target.channel) {
            case C::PositionX: tr.localPosition.x = curve.Sample(at); break;
            case C::PositionY: tr.localPosition.y = curve.Sample(at); break;
            case C::PositionZ: tr.localPosition.z = curve.Sample(at); break;
            case C::ScaleX: tr.localScale.x = curve.Sample(at); break;
            case C::ScaleY: tr.localScale.y = curve.Sample(at); break;
            case C::ScaleZ: tr.localScale.z = curve.Sample(at); break;
            // Replaces the whole rotation, so any turn about x or y is lost.
            case C::RotationZ: tr.localRotation = Quat::FromZDegrees(curve.Sample(at)); break;
            case C::Active:
                // Sampled as stepped whatever the curve's own interpolation, so keys 0 at 0 s and
                // 1 at 1.5 s switch on at 1.5 s, not halfway at 0.75 s.
                o->SetActive(curve.Sample(at, CurveInterpolation::Constant) >= 0.5f);
                // The next curve would index bindings of layers that no longer exist. A Play from
                // such a callback needs no check: Enter leaves the bindings alone, and the new
                // state's pose stays pending for the next frame.
                if (generation_ != gen) return;  // an OnEnable/OnDisable may have swapped the controller
                break;
            case C::Component: {
                Component* comp = b.component.get();
                // Cached and retried like the object above, so a component added later starts
                // being animated.
                if (!comp) {
                    comp = o->GetComponent(*target.type);
                    b.component = comp;
                }
                if (!comp) {
                    WarnOnce("component:" + clip->id + ":" + std::to_string(k),
                             "clip '" + clip->id + "' animates " + curve.property + " of '" + o->name +
                                 "', which has no " + target.type->name);
                    continue;
                }
                target.property->set(*comp, curve.Sample(at));
                break;
            }
        }
    }
}

}  // namespace mw
