// Animation events against the object they fire on: the operation must be
// registered by one of its components, take the kind of value the event
// carries, get an enumeration value that exists, and (for the level director)
// name characters and entries the level has.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontends/tools/lint/LintLevelIndexes.h"
#include "frontends/tools/lint/LintTimelines.h"
#include "frontends/tools/schema/SchemaTypes.h"
#include "platform/animation/Located.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"

namespace mw::tools {
namespace {

const char* const kValueKeys[] = {"int", "float", "string", "object"};

// Operations without a plain value of their own get "", which equals none of kValueKeys, so
// CheckOp treats whatever value the event carries as surplus.
const char* KeyOf(OpParam p) {
    switch (p) {
        case OpParam::Int: return "int";
        case OpParam::Float: return "float";
        case OpParam::String: return "string";
        case OpParam::Record: return "object";
        default: return "";
    }
}

std::string ValuesOf(const EnumInfo& e) {
    std::string out;
    for (const auto& [n, v] : e.values) out += (out.empty() ? "" : ", ") + n + " = " + std::to_string(v);
    return out;
}

// Compares the keys written on the event with the one key the operation takes, then checks the
// value itself. A surplus key is an error even beside the right one: if the operation takes an int
// and the event has both "int" and "float", the "float" is reported. When the operation takes
// nothing, the same surplus is only a warning.
void CheckOp(const EventSite& site, const Component& c, const OpInfo& op, Findings& out) {
    const std::string who = "operation '" + op.name + "' of " + c.GetType().name;
    if (op.param == OpParam::Event) return;  // reads what it needs; checked by the level checks
    const char* wanted = KeyOf(op.param);
    for (const char* key : kValueKeys) {
        const Value* given = site.Given(key);
        // Building a std::string makes this compare characters; two const char* would compare
        // addresses.
        if (!given || key == std::string(wanted)) continue;
        if (op.param == OpParam::None) {
            out.Warning(site.file, given->Where(), who + " takes no value; the event's \"" + key + "\" is ignored");
        } else {
            const std::string takes = op.param == OpParam::Record ? "an \"object\" (a " + op.paramType + " record)"
                                      : op.paramType == wanted    ? "an \"" + std::string(wanted) + "\""
                                                                  : "an \"" + std::string(wanted) + "\" (" + op.paramType + ")";
            out.Error(site.file, given->Where(), who + " takes " + takes + ", not \"" + key + "\"");
        }
    }
    // The parsed number is checked even when no "int" is written, and the finding then goes to the
    // event's own path. A paramType that FindEnum does not know gets no range check.
    if (op.param == OpParam::Int) {
        if (const EnumInfo* e = FindEnum(op.paramType)) {
            const int v = site.event->intValue;
            if (!e->NameOf(v)) {
                const Value* given = site.Given("int");
                out.Error(site.file, given ? given->Where() : site.where,
                          std::to_string(v) + (given ? "" : " (no \"int\" given)") + " is not a value of " + e->name +
                              ", which " + who + " takes (" + ValuesOf(*e) + ")");
            }
        }
    }
    if (op.param == OpParam::Record) {
        const Value* given = site.Given("object");
        // Stops here on a missing or null object, since the type check below places its finding at
        // the written value.
        if (!given || given->IsNull()) {
            out.Error(site.file, site.where, who + " needs an \"object\": the id of a " + op.paramType + " record");
            return;
        }
        // Types are compared only when both the wanted type and the event's record were found; a
        // written id with no record behind it gets no finding here.
        const RecordType* want = RecordType::Find(op.paramType);
        const Record* r = site.event->object;
        if (want && r && !r->GetType().IsA(*want))
            out.Error(site.file, given->Where(),
                      who + " takes a " + op.paramType + " record; '" + r->id + "' is a " + r->GetType().name);
    }
}

// An event in a state that only code enters (Play) may be meant for just the
// objects whose code plays it; it is an error only if no object handles it.
struct CodeOnlyEvent {
    // Held as a copy, because the finding is written only after all objects have been walked.
    EventSite site;
    std::string clip, controller, state;
    bool handled = false;
};

// States a layer reaches through its transitions from its first state.
std::set<int> Reachable(const AnimatorLayer& layer) {
    std::set<int> seen;
    std::vector<int> todo{layer.defaultIndex};
    // Any-state transitions can fire wherever the layer stands, so their targets are starting
    // points too. Conditions are not looked at: a state counts as reached even if the transition
    // to it could never hold.
    for (const AnimatorTransition& t : layer.anyState) todo.push_back(t.toState);
    while (!todo.empty()) {
        int s = todo.back();
        todo.pop_back();
        // The range test comes before the insert, so a bad index neither enters the set nor reads
        // a state. Dropping states already seen ends the loop when transitions form a cycle.
        if (s < 0 || s >= static_cast<int>(layer.states.size()) || !seen.insert(s).second) continue;
        for (const AnimatorTransition& t : layer.states[static_cast<size_t>(s)].transitions) todo.push_back(t.toState);
    }
    return seen;
}

// Offers each event to every component of the object, and each one that has the operation gets its
// own value and level checks. Those findings are written at once, even for a state that only code
// enters. Just the question of whether anything handles the event is put off for such a state,
// through codeOnly.
void CheckClip(const LintInput& in, const AnimatedObject& target, const AnimatorState& state, bool reachable,
               std::map<const ClipEvent*, CodeOnlyEvent>& codeOnly, Findings& out) {
    const AnimationClip& clip = *state.clip;
    for (const ClipEvent& e : clip.events) {
        EventSite site{clip.file, e.where, NodeAt(in, clip.file, e.where), &e};
        bool handled = false;
        for (const auto& c : target.object->components()) {
            const OpInfo* op = c->GetType().FindOp(e.function);
            if (!op) continue;
            handled = true;
            CheckOp(site, *c, *op, out);
            CheckLevelIndexes(site, target, *c, out);
        }
        if (!reachable) {
            // The key is the event's address, so objects sharing a clip share one entry. The first
            // object to arrive supplies the names for the message, and later ones can only turn
            // handled from false to true.
            auto it = codeOnly.try_emplace(&e, CodeOnlyEvent{site, clip.id, target.controller->id, state.name}).first;
            it->second.handled = it->second.handled || handled;
            continue;
        }
        if (handled) continue;
        std::string types;
        for (const auto& c : target.object->components()) types += (types.empty() ? "" : ", ") + std::string(c->GetType().name);
        out.Error(site.file, At(e.where, "function"),
                  "no component of " + target.Name() + " has an operation '" + e.function + "' (it has " + types +
                      "; the clip '" + clip.id + "' plays there through controller '" + target.controller->id + "')");
    }
}

}  // namespace

// An event whose node was not found reads as one with nothing written.
const Value* EventSite::Given(const char* key) const { return node ? node->Find(key) : nullptr; }

void CheckAnimationEvents(const LintInput& in, Findings& out) {
    // Spans all objects and is read only after the walk: an event that the first object lacks may
    // still be handled by the last.
    std::map<const ClipEvent*, CodeOnlyEvent> codeOnly;
    ForEachAnimatedObject(*in.content, [&](const AnimatedObject& target) {
        // One set per object, shared by its layers, so a clip used in several states is checked
        // once for each kind of state. A clip in both a reachable and a code-only state is checked
        // twice, because the two treat an unhandled event differently.
        std::set<std::pair<const AnimationClip*, bool>> seen;
        for (const AnimatorLayer& layer : target.controller->layers) {
            const std::set<int> reachable = Reachable(layer);
            for (size_t i = 0; i < layer.states.size(); ++i) {
                const AnimatorState& state = layer.states[i];
                const bool byTransition = reachable.count(static_cast<int>(i)) > 0;
                // The null test must come first, as CheckClip dereferences the clip.
                if (state.clip && seen.insert({state.clip, byTransition}).second)
                    CheckClip(in, target, state, byTransition, codeOnly, out);
            }
        }
    });
    for (const auto& [event, pending] : codeOnly) {
        if (pending.handled) continue;
        out.Error(pending.site.file, At(pending.site.where, "function"),
                  "no object that plays controller '" + pending.controller + "' has a component with an operation '" +
                      event->function + "' (the clip '" + pending.clip + "' plays in state '" + pending.state +
                      "', which only code enters)");
    }
}

}  // namespace mw::tools
