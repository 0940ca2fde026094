/*
 * Reads animator controllers from content, then checks them and turns their names into indices.
 * The describe functions map JSON keys to members, and the located structs also keep their JSON
 * path in `where` for later messages. Validate then runs a Checker over the loaded data:
 * parameters first, then each layer with its states, transitions and conditions, stopping at the
 * first problem. On the way the Checker writes indices into mutable members of the const structs,
 * so those links are complete only after Validate has succeeded. The result is kept, and later
 * calls return it without looking at the data again.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/Located.h"

namespace mw {

// Keeps what the content wrote without judging it, because the parameter's kind is not known here;
// Checker::Parameter compares the two later. `false` gives given, isBool, flag false and number 0;
// 2.5 gives given, not isBool and number 2.5.
template <>
struct FieldCodec<ParameterDefault> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string TypeName() { return "bool or number"; }
    static Status Read(ParameterDefault& out, const Value& v, LoadContext& ctx) {
        if (v.IsBool()) {
            out = {true, true, v.AsBool(), 0};
        } else if (v.IsNumber()) {
            out = {true, false, false, v.AsNumber()};
        } else {
            return ctx.Fail(v, "expected true, false or a number");
        }
        return Ok();
    }
};

// `where` is not listed as a field: the codec in Located.h sets it from the value's path before
// the fields are applied.
void AnimatorParameter::DescribeLocated(FieldBuilder<AnimatorParameter, AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name);
    t.Field("kind", &AnimatorParameter::kind);
    t.Field("default", &AnimatorParameter::defaultValue);
}

void AnimatorCondition::DescribeLocated(FieldBuilder<AnimatorCondition, AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter);
    t.Field("is", &AnimatorCondition::is);
    t.Field("value", &AnimatorCondition::value);
}

void AnimatorTransition::DescribeLocated(FieldBuilder<AnimatorTransition, AnimatorTransition>& t) {
    t.Field("to", &AnimatorTransition::to);
    t.Field("conditions", &AnimatorTransition::conditions);
    t.Field("exitTime", &AnimatorTransition::exitTime);
    t.Field("toSelf", &AnimatorTransition::toSelf);
}

void AnimatorState::DescribeLocated(FieldBuilder<AnimatorState, AnimatorState>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("clip", &AnimatorState::clip);
    t.Field("speed", &AnimatorState::speed);
    t.Field("transitions", &AnimatorState::transitions);
}

void AnimatorLayer::DescribeLocated(FieldBuilder<AnimatorLayer, AnimatorLayer>& t) {
    t.Field("name", &AnimatorLayer::name);
    t.Field("defaultState", &AnimatorLayer::defaultState);
    t.Field("states", &AnimatorLayer::states);
    t.Field("anyState", &AnimatorLayer::anyState);
}

MW_DEFINE_RECORD(AnimatorController) {
    t.Field("parameters", &AnimatorController::parameters);
    t.Field("layers", &AnimatorController::layers);
    // Has to come after the Field calls, because it marks only the fields already in the table;
    // one registered later would not note the record's path.
    NoteRecordPath(t.table(), &AnimatorController::where);
}

// Returns the first match, or -1. Checker::Layer relies on getting the first one to find
// duplicates.
int AnimatorLayer::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

const char* KindName(AnimatorParameterKind k) {
    switch (k) {
        case AnimatorParameterKind::Bool: return "bool";
        case AnimatorParameterKind::Int: return "int";
        case AnimatorParameterKind::Float: return "float";
        case AnimatorParameterKind::Trigger: return "trigger";
    }
    return "?";
}

// Unset has no entry in the name table and would give "?"; Checker::Condition replaces it before
// asking for a name.
const char* ModeName(ConditionMode m) {
    for (const auto& [name, value] : EnumNames<ConditionMode>::values)
        if (value == static_cast<int>(m)) return name;
    return "?";
}

// Int and float share the default case. Unset fits no kind, so it has to be resolved before this
// test.
bool ModeFits(AnimatorParameterKind k, ConditionMode m) {
    using M = ConditionMode;
    switch (k) {
        case AnimatorParameterKind::Bool: return m == M::True || m == M::False;
        case AnimatorParameterKind::Trigger: return m == M::Set;
        default: return m == M::Greater || m == M::Less || m == M::Equals || m == M::NotEquals;
    }
}

// Joins the names with ", " or gives "none" for an empty list, as when a condition names a
// parameter but the controller declares none.
template <class T, class Name>
std::string NameList(const std::vector<T>& items, Name name) {
    std::string out;
    for (const T& i : items) out += (out.empty() ? "" : ", ") + name(i);
    return out.empty() ? "none" : out;
}

// Checks one controller; `fail` records the first problem.
class Checker {
public:
    Checker(const AnimatorController& c) : c_(c), prefix_("controller '" + c.id + "': ") {}

    // A Status tests true when it holds an error, so each check returns at the first one.
    // Parameters go before layers because conditions are resolved against them by name, which
    // needs the names to be unique.
    Status Run() {
        if (c_.layers.empty()) return Fail(At(c_.where, "layers"), "a controller needs at least one layer");
        for (size_t i = 0; i < c_.parameters.size(); ++i)
            if (Status s = Parameter(i)) return s;
        for (const AnimatorLayer& layer : c_.layers)
            if (Status s = Layer(layer)) return s;
        return Ok();
    }

private:
    Status Fail(const std::string& at, const std::string& message) const {
        return Error{c_.file, at.empty() ? "/" : at, prefix_ + message};
    }

    Status Parameter(size_t i) const {
        const AnimatorParameter& p = c_.parameters[i];
        if (p.name.empty()) return Fail(At(p.where, "name"), "a parameter needs a \"name\"");
        // The lookup gives the first index with this name, so a repeat finds an earlier one: with
        // "Hit" at 0 and 2, i = 2 gets 0 and fails.
        if (c_.FindParameter(p.name) != static_cast<int>(i))
            return Fail(At(p.where, "name"), "parameter '" + p.name + "' is declared twice");
        const ParameterDefault& d = p.defaultValue;
        if (!d.given) return Ok();
        std::string at = At(p.where, "default");
        switch (p.kind) {
            case AnimatorParameterKind::Trigger: return Fail(at, "a trigger has no default");
            case AnimatorParameterKind::Bool:
                if (!d.isBool) return Fail(at, "expected true or false for a bool parameter");
                break;
            case AnimatorParameterKind::Int:
                // isBool is tested first, since a bool leaves number at 0, which would pass as
                // whole. 2.5 fails against its floor of 2; the size limit accepts 2147483647 and
                // -2147483647 but refuses -2147483648.
                if (d.isBool || d.number != std::floor(d.number) || std::fabs(d.number) > 2147483647.0)
                    return Fail(at, "expected a whole number for an int parameter");
                break;
            case AnimatorParameterKind::Float:
                if (d.isBool) return Fail(at, "expected a number for a float parameter");
                break;
        }
        return Ok();
    }

    Status Layer(const AnimatorLayer& layer) const {
        if (layer.states.empty()) return Fail(At(layer.where, "states"), "a layer needs at least one state");
        // All state names are checked before any transition is looked at, since a transition may
        // lead to a state further down the list.
        for (size_t i = 0; i < layer.states.size(); ++i) {
            const AnimatorState& s = layer.states[i];
            if (s.name.empty()) return Fail(At(s.where, "name"), "a state needs a \"name\"");
            if (layer.FindState(s.name) != static_cast<int>(i))
                return Fail(At(s.where, "name"), "state '" + s.name + "' appears twice in the layer");
        }
        layer.defaultIndex = 0;
        if (!layer.defaultState.empty()) {
            layer.defaultIndex = layer.FindState(layer.defaultState);
            if (layer.defaultIndex < 0)
                return Fail(At(layer.where, "defaultState"), "no state '" + layer.defaultState + "' in the layer" +
                                                                 StatesOf(layer));
        }
        for (const AnimatorState& s : layer.states) {
            if (s.speed < 0)
                return Fail(At(s.where, "speed"), "speed must be 0 or more (clips do not play backwards)");
            // A state may have no clip. A clip's own error is returned as it is, without this
            // controller's prefix.
            if (s.clip)
                if (Status e = s.clip->Validate()) return e;
            for (const AnimatorTransition& t : s.transitions)
                if (Status e = Transition(t, layer, &s)) return e;
        }
        for (const AnimatorTransition& t : layer.anyState)
            if (Status e = Transition(t, layer, nullptr)) return e;
        return Ok();
    }

    static std::string StatesOf(const AnimatorLayer& layer) {
        return " (states: " + NameList(layer.states, [](const AnimatorState& s) { return s.name; }) + ")";
    }

    // `from` is null for an any-state transition.
    Status Transition(const AnimatorTransition& t, const AnimatorLayer& layer, const AnimatorState* from) const {
        if (t.to.empty()) return Fail(At(t.where, "to"), "a transition needs \"to\"");
        t.toState = layer.FindState(t.to);
        if (t.toState < 0) return Fail(At(t.where, "to"), "no state '" + t.to + "' in the layer" + StatesOf(layer));
        if (t.hasExitTime() && t.exitTime < 0) return Fail(At(t.where, "exitTime"), "exit time must be 0 or more");
        if (from) {
            if (t.toSelf) return Fail(At(t.where, "toSelf"), "\"toSelf\" is for any-state transitions");
            if (t.conditions.empty() && !t.hasExitTime())
                return Fail(t.where, "a transition needs conditions or an exit time");
            // Without a clip, an exit time of 1 passes and 1.5 is refused, since there is no
            // second pass to wait for.
            if (!from->clip && t.hasExitTime() && t.exitTime > 1)
                return Fail(At(t.where, "exitTime"), "state '" + from->name +
                                                         "' has no clip and is over at once; an exit time above 1 "
                                                         "is never reached");
        } else if (t.conditions.empty()) {
            // An exit time does not make up for missing conditions here, unlike in a state's own
            // transition.
            return Fail(t.where, "an any-state transition needs conditions");
        }
        for (const AnimatorCondition& c : t.conditions)
            if (Status e = Condition(c)) return e;
        return Ok();
    }

    Status Condition(const AnimatorCondition& c) const {
        c.parameterIndex = c_.FindParameter(c.parameter);
        if (c.parameterIndex < 0)
            return Fail(At(c.where, "parameter"),
                        "no parameter '" + c.parameter + "' (parameters: " +
                            NameList(c_.parameters, [](const AnimatorParameter& p) { return p.name; }) + ")");
        AnimatorParameterKind kind = c_.parameters[c.parameterIndex].kind;
        // `is` stays as written and `mode` holds the test to use. In the header's example
        // "Continue" becomes Set and "isRight" becomes True, while "Option" without "is" would be
        // an error, as a number has no usual test.
        c.mode = c.is;
        if (c.mode == ConditionMode::Unset) {
            if (kind == AnimatorParameterKind::Bool) c.mode = ConditionMode::True;
            else if (kind == AnimatorParameterKind::Trigger) c.mode = ConditionMode::Set;
            else
                return Fail(c.where, std::string("the ") + KindName(kind) + " parameter '" + c.parameter +
                                         "' needs \"is\": greater, less, equals or notEquals");
        }
        if (!ModeFits(kind, c.mode))
            return Fail(At(c.where, "is"), std::string("'") + ModeName(c.mode) + "' does not apply to the " +
                                               KindName(kind) + " parameter '" + c.parameter + "'");
        // For an int, 1 passes and 1.5 is refused. For bool and trigger parameters `value` is not
        // looked at.
        if (kind == AnimatorParameterKind::Int && c.value != std::floor(c.value))
            return Fail(At(c.where, "value"), "expected a whole number for the int parameter '" + c.parameter + "'");
        return Ok();
    }

    const AnimatorController& c_;
    std::string prefix_;
};

}  // namespace

Status AnimatorController::Validate() const {
    if (!checked_) {
        // Set before the run, so a call made while the check is under way returns the still
        // default checkResult_ instead of starting over. Failures are kept too: changing the
        // controller afterwards neither rechecks it nor renews the indices.
        checked_ = true;
        checkResult_ = Checker(*this).Run();
    }
    return checkResult_;
}

}  // namespace mw
