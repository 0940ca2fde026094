// Decisions: a beat offers one or two options, and each option leads
// somewhere. The level's timeline is walked from its first state, the way
// the director drives it: lines come from the current beat, a decision waits
// in a state that leaves on "Continue", and each option branches through
// "Option" and "isRight" to the state that plays next, with the option's
// next beat current (a jump to a fixed beat, SetChipsSubLevel, and a state
// that makes its own beat current, SetScriptableLevel, are followed too). An
// option leads nowhere when no transition takes it, or when it has no next
// beat and the timeline goes on to a line or a decision instead of ending
// the level. Lines are counted along the way, so a beat that runs out of
// lines where the timeline asks for one is found too. A wait for an event (a
// drop, a pickup, a minigame) is walked past: the clip goes on once an action
// ends it, and a state left on "Continue" with no decision shown is left by
// an action, with whatever option number its transitions ask for.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "frontends/tools/lint/LintTimelines.h"
#include "platform/engine/GameObject.h"
#include "story/Level.h"
#include "story/StoryRecords.h"
#include "story/ReturnChipsSubLevel.h"

namespace mw::tools {
namespace {

struct Params {
    std::vector<float> values;
    std::vector<bool> triggers;
    bool operator<(const Params& o) const { return std::tie(values, triggers) < std::tie(o.values, o.triggers); }
};

// Where the walk stands: a state of one layer, the current beat, a pending
// decision, and which option left the beat empty (for messages).
struct Point {
    int state = 0;
    const ScriptableLevel* beat = nullptr;
    const ScriptableLevel* decision = nullptr;
    const ScriptableLevel* emptiedBy = nullptr;
    int emptiedOption = -1;
    int cursor = 0;  // the level's next line, shared by every beat
    Params params;
    // States this path has entered by an action: an action taken again (a
    // second battery) is not assumed to lead the same way again.
    std::set<int> byAction;
    // An action names the beat it makes current in its own fields, which the
    // walk does not read: lines are not checked until a state sets one.
    bool beatUnknown = false;
    bool operator<(const Point& o) const {
        return std::tie(state, beat, decision, emptiedBy, emptiedOption, cursor, params, byAction, beatUnknown) <
               std::tie(o.state, o.beat, o.decision, o.emptiedBy, o.emptiedOption, o.cursor, o.params, o.byAction,
                        o.beatUnknown);
    }
};

std::string OptionPath(const ScriptableLevel& beat, int i) {
    return beat.where + "/optionSelections/options/" + std::to_string(i);
}

std::string OptionName(const ScriptableLevel& beat, int i) {
    const std::string& tag = beat.optionSelections.options[static_cast<size_t>(i)].tag;
    return "option " + std::to_string(i) + (tag.empty() ? "" : " ('" + tag + "')") + " of beat '" + beat.id + "'";
}

class Walk {
public:
    Walk(const AnimatedObject& target, const AnimatorLayer& layer, const mw::Level& level, Findings& out)
        : target_(target), controller_(*target.controller), layer_(layer), level_(level), out_(out) {}

    void Run();

private:
    bool Holds(const AnimatorTransition& t, const Params& p, bool continueSet) const;
    const AnimatorTransition* First(int state, const Params& p, bool continueSet, bool automaticOnly) const;
    void Visit(Point p);
    // Every way an action's "Continue" leaves the state by.
    void LeaveByAction(const Point& p);
    // Plays the state's clip; false when the path ends in it.
    bool Play(Point& p);

    const AnimatedObject& target_;
    const AnimatorController& controller_;
    const AnimatorLayer& layer_;
    const mw::Level& level_;
    Findings& out_;
    std::set<Point> seen_;
    std::vector<Point> todo_;
};

bool Walk::Holds(const AnimatorTransition& t, const Params& p, bool continueSet) const {
    if (t.conditions.empty() && !t.hasExitTime()) return false;
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameterIndex < 0) return false;
        const size_t i = static_cast<size_t>(c.parameterIndex);
        const bool isContinue = controller_.parameters[i].name == "Continue";
        const float v = p.values[i];
        switch (c.mode) {
            case ConditionMode::True: if (!(v != 0)) return false; break;
            case ConditionMode::False: if (v != 0) return false; break;
            case ConditionMode::Set: if (!(p.triggers[i] || (isContinue && continueSet))) return false; break;
            case ConditionMode::Greater: if (!(v > c.value)) return false; break;
            case ConditionMode::Less: if (!(v < c.value)) return false; break;
            case ConditionMode::Equals: if (!(v == c.value)) return false; break;
            case ConditionMode::NotEquals: if (!(v != c.value)) return false; break;
            case ConditionMode::Unset: return false;
        }
    }
    return true;
}

const AnimatorTransition* Walk::First(int state, const Params& p, bool continueSet, bool automaticOnly) const {
    auto consider = [&](const AnimatorTransition& t) {
        if (automaticOnly && t.conditions.empty() && !t.hasExitTime()) return false;
        return Holds(t, p, continueSet);
    };
    for (const AnimatorTransition& t : layer_.anyState)
        if ((t.toSelf || t.toState != state) && consider(t)) return &t;
    for (const AnimatorTransition& t : layer_.states[static_cast<size_t>(state)].transitions)
        if (consider(t)) return &t;
    return nullptr;
}

bool Walk::Play(Point& p) {
    const AnimationClip* clip = layer_.states[static_cast<size_t>(p.state)].clip;
    if (!clip) return true;
    for (const AnimationEvent& e : clip->Events()) {
        const std::string& f = e.functionName;
        if (f == "StartLevel") {
            if (!p.beat) p.beat = level_.rootScriptableLevel;
            p.cursor = 0;
        } else if (f == "ResetData") {
            p.beat = level_.rootScriptableLevel;
            p.emptiedBy = nullptr;
            p.cursor = 0;
        } else if (f == "SetChipsSubLevel") {
            if (const auto* jump = target_.object->GetComponent<ReturnChipsSubLevel>()) {
                p.beat = jump->chips;
                p.emptiedBy = nullptr;
            }
        } else if (f == "EndAnimation" || f == "LoadNextDirectly") {
            return false;
        } else if (f == "SetScriptableLevel") {
            if (const auto* beat = RecordCast<ScriptableLevel>(e.objectReferenceParameter)) {
                p.beat = beat;
                p.emptiedBy = nullptr;
                p.beatUnknown = false;
            }
        } else if (f == "StartDialogue" || f == "ShowOptionsButtons") {
            if (p.beatUnknown) {
                if (f == "ShowOptionsButtons") return false;  // whose options: not known here
                ++p.cursor;
                continue;
            }
            if (!p.beat) {
                if (p.emptiedBy)
                    out_.Error(p.emptiedBy->file, OptionPath(*p.emptiedBy, p.emptiedOption) ,
                               OptionName(*p.emptiedBy, p.emptiedOption) + " leads nowhere: it has no nextLevel, and " +
                                   "the timeline goes on to " + f + " in clip '" + clip->id + "' instead of ending the level");
                return false;
            }
            if (f == "StartDialogue" && p.cursor++ >= static_cast<int>(p.beat->dialogues.size())) {
                out_.Error(p.beat->file, p.beat->where + "/dialogues",
                           "beat '" + p.beat->id + "' has " + std::to_string(p.beat->dialogues.size()) +
                               (p.beat->dialogues.size() == 1 ? " line" : " lines") + ", but clip '" + clip->id + "' shows line " + std::to_string(p.cursor - 1) +
                               " of the level while it is current (beats share the level's line count: a beat "
                               "reached after k lines starts at line k)");
                return false;
            }
            if (f == "ShowOptionsButtons") {
                if (p.beat->optionSelections.options.empty()) {
                    out_.Error(p.beat->file, p.beat->where + "/optionSelections",
                               "beat '" + p.beat->id + "' has no options, but clip '" + clip->id +
                                   "' shows its decision (ShowOptionsButtons)");
                    return false;
                }
                p.decision = p.beat;
            }
        }
    }
    return true;
}

void Walk::Visit(Point p) {
    if (!seen_.insert(p).second || seen_.size() > 20000) return;
    if (!Play(p)) return;
    if (const AnimatorTransition* t = First(p.state, p.params, false, true)) {
        p.state = t->toState;
        todo_.push_back(p);
        return;
    }
    if (!p.decision) {
        LeaveByAction(p);
        return;
    }
    const ScriptableLevel& beat = *p.decision;
    const int optionIndex = controller_.FindParameter("Option");
    const int rightIndex = controller_.FindParameter("isRight");
    for (size_t i = 0; i < beat.optionSelections.options.size() && i < 2; ++i) {
        const Option& o = beat.optionSelections.options[i];
        Point next = p;
        if (optionIndex >= 0) next.params.values[static_cast<size_t>(optionIndex)] = static_cast<float>(i);
        if (rightIndex >= 0) next.params.values[static_cast<size_t>(rightIndex)] = o.isRight ? 1.0f : 0.0f;
        const AnimatorTransition* t = First(p.state, next.params, true, false);
        if (!t) {
            out_.Error(beat.file, OptionPath(beat, static_cast<int>(i)),
                       OptionName(beat, static_cast<int>(i)) + " leads nowhere: no transition from state '" +
                           layer_.states[static_cast<size_t>(p.state)].name + "' of controller '" + controller_.id +
                           "' takes Option = " + std::to_string(i) + ", isRight = " + (o.isRight ? "true" : "false"));
            continue;
        }
        next.state = t->toState;
        next.beat = o.nextLevel;
        next.decision = nullptr;
        next.emptiedBy = o.nextLevel ? nullptr : &beat;
        next.emptiedOption = o.nextLevel ? -1 : static_cast<int>(i);
        todo_.push_back(next);
    }
}

void Walk::LeaveByAction(const Point& p) {
    const int continueIndex = controller_.FindParameter("Continue");
    const int optionIndex = controller_.FindParameter("Option");
    if (continueIndex < 0) return;
    auto consider = [&](const AnimatorTransition& t) {
        bool onContinue = false;
        Point next = p;
        for (const AnimatorCondition& c : t.conditions) {
            onContinue |= c.parameterIndex == continueIndex && c.mode == ConditionMode::Set;
            if (c.parameterIndex == optionIndex && optionIndex >= 0 && c.mode == ConditionMode::Equals)
                next.params.values[static_cast<size_t>(optionIndex)] = c.value;
        }
        if (!onContinue || !Holds(t, next.params, true) || !next.byAction.insert(t.toState).second) return;
        next.state = t.toState;
        next.decision = nullptr;
        next.beatUnknown = true;
        next.emptiedBy = nullptr;
        todo_.push_back(next);
    };
    for (const AnimatorTransition& t : layer_.anyState)
        if (t.toSelf || t.toState != p.state) consider(t);
    for (const AnimatorTransition& t : layer_.states[static_cast<size_t>(p.state)].transitions) consider(t);
}

void Walk::Run() {
    if (layer_.states.empty()) return;
    Point start;
    start.state = layer_.defaultIndex;
    start.beat = level_.currentScriptableLevel;
    for (const AnimatorParameter& param : controller_.parameters) {
        const ParameterDefault& d = param.defaultValue;
        start.params.values.push_back(d.given ? (d.isBool ? (d.flag ? 1.0f : 0.0f) : static_cast<float>(d.number)) : 0.0f);
        start.params.triggers.push_back(false);
    }
    todo_.push_back(start);
    while (!todo_.empty()) {
        Point p = todo_.back();
        todo_.pop_back();
        Visit(p);
    }
}

}  // namespace

void CheckDecisions(const LintInput& in, Findings& out) {
    for (const auto& [id, record] : in.content->records()) {
        const auto* beat = RecordCast<ScriptableLevel>(record.get());
        if (beat && beat->optionSelections.options.size() > 2)
            out.Error(beat->file, beat->where + "/optionSelections/options",
                      "beat '" + beat->id + "' offers " + std::to_string(beat->optionSelections.options.size()) +
                          " options; a decision offers one or two (only two option buttons take a choice)");
    }
    ForEachAnimatedObject(*in.content, [&](const AnimatedObject& target) {
        const mw::Level* level = target.object->GetComponent<mw::Level>();
        if (!level) return;
        for (const AnimatorLayer& layer : target.controller->layers) Walk(target, layer, *level, out).Run();
    });
}

}  // namespace mw::tools
