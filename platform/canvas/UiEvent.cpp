/*
 * Reads the calls attached to a UI event from content and runs them. Reading turns names into
 * pointers once: the path gives an object, the component name a type and the operation name an
 * entry of that type. The argument comes last, since the operation decides its form. Invoke then
 * relies on those pointers and looks up only the component afresh.
 */
#include "platform/canvas/UiEvent.h"

#include "platform/engine/Record.h"

namespace mw {

void UiEvent::Invoke() {
    // Copied: a call may change this event's calls (a template being rebuilt).
    std::vector<PersistentCall> now = calls;
    for (const PersistentCall& c : now) {
        GameObject* o = c.target.get();
        // The target is null once its object is gone, and component and op are null in a call that
        // was never filled in; the remaining calls still run.
        if (!o || !c.component || !c.op) continue;
        if (Component* comp = o->GetComponent(*c.component)) c.op->call(*comp, c.argument);
    }
    Listeners<>::Invoke();
}

namespace {

Status ReadName(const Value& v, const char* key, LoadContext& ctx, std::string& out) {
    const Value* n = v.Find(key);
    if (!n) return ctx.Fail(v, std::string("a call needs \"") + key + "\"");
    if (!n->IsString() || n->AsString().empty()) return ctx.Fail(*n, "expected a non-empty string");
    out = n->AsString();
    return Ok();
}

// Expects out.op to be set, because its param picks which field of the argument is filled; the
// other fields keep their defaults.
Status ReadArgument(PersistentCall& out, const Value* arg, const Value& call, LoadContext& ctx) {
    const OpInfo& op = *out.op;
    if (op.param == OpParam::None) {
        if (arg) return ctx.Fail(*arg, "operation '" + op.name + "' takes no argument");
        return Ok();
    }
    if (!arg) {
        if (op.param == OpParam::Event) return Ok();
        return ctx.Fail(call, "operation '" + op.name + "' needs an \"argument\" (" + op.paramType + ")");
    }
    switch (op.param) {
        case OpParam::Int: return FieldCodec<int>::Read(out.argument.intParameter, *arg, ctx);
        case OpParam::Float: return FieldCodec<float>::Read(out.argument.floatParameter, *arg, ctx);
        case OpParam::String: return FieldCodec<std::string>::Read(out.argument.stringParameter, *arg, ctx);
        case OpParam::Record: {
            // Null stands for no record, so the parameter stays as the reset in Read left it;
            // leaving the argument out altogether was refused above.
            if (arg->IsNull()) return Ok();
            if (!arg->IsString()) return ctx.Fail(*arg, "expected the id of a " + op.paramType + " record");
            const Record* r = ctx.FindRecord(arg->AsString());
            if (!r) return ctx.Fail(*arg, "no record '" + arg->AsString() + "'");
            const RecordType* want = RecordType::Find(op.paramType);
            if (want && !r->GetType().IsA(*want))
                return ctx.Fail(*arg, "record '" + arg->AsString() + "' is not a " + op.paramType);
            out.argument.objectReferenceParameter = r;
            return Ok();
        }
        case OpParam::Event:
            if (arg->IsNumber()) {
                // A number fills both fields, so an operation can read either one: 2.5 is stored
                // as 2.5 and, cut toward zero, as 2.
                out.argument.floatParameter = static_cast<float>(arg->AsNumber());
                out.argument.intParameter = static_cast<int>(arg->AsNumber());
                return Ok();
            }
            if (arg->IsString()) {
                out.argument.stringParameter = arg->AsString();
                return Ok();
            }
            return ctx.Fail(*arg, "expected a number or a string");
        case OpParam::None: break;
    }
    return Ok();
}

}  // namespace

Status FieldCodec<PersistentCall>::Read(PersistentCall& out, const Value& v, LoadContext& ctx) {
    if (!v.IsObject()) return ctx.Fail(v, "expected a call object");
    // Checked first, so that a misspelt "argument" is reported instead of passing for an absent
    // one, which an Event operation accepts.
    for (const auto& [key, value] : v.members())
        if (key != "target" && key != "component" && key != "op" && key != "argument")
            return ctx.Fail(value, "unknown field '" + key + "'");
    out = PersistentCall{};

    const Value* target = v.Find("target");
    if (!target) return ctx.Fail(v, "a call needs \"target\" (an object path; \"\" for the template's root)");
    GameObject* o = nullptr;
    if (Status s = ResolveObjectPath(o, *target, ctx)) return s;
    if (!o) return ctx.Fail(*target, "a call needs a target object");

    std::string typeName, opName;
    if (Status s = ReadName(v, "component", ctx, typeName)) return s;
    if (Status s = ReadName(v, "op", ctx, opName)) return s;
    // Find cannot give null here, because ReadName has just succeeded for this key.
    const Value& typeAt = *v.Find("component");
    const ComponentType* type = ComponentType::Find(typeName);
    if (!type) return ctx.Fail(typeAt, "unknown component type '" + typeName + "'");
    if (!o->GetComponent(*type)) return ctx.Fail(typeAt, "object '" + target->AsString() + "' has no " + typeName);
    const OpInfo* op = type->FindOp(opName);
    if (!op) return ctx.Fail(*v.Find("op"), typeName + " has no operation '" + opName + "'");

    // Filled in only after the checks above, so a call they refuse stays empty; op must be set
    // before ReadArgument looks at it.
    out.target = Ref<GameObject>(o);
    out.component = type;
    out.op = op;
    out.argument.functionName = opName;
    return ReadArgument(out, v.Find("argument"), v, ctx);
}

}  // namespace mw
