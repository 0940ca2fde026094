#pragma once
// What a press or a click sets off: calls written in content, run first, then
// listeners added by code at run time.
//
//   "onClick": [{"target": "HUD", "component": "GameplayWindow", "op": "ToggleHaptics"},
//               {"target": "HUD/Keypad", "component": "LockMinigame", "op": "AddNumber", "argument": 7}]
//
// A call names an object of the same template by path, a component type on
// it and one of that type's operations (the ones animation events may call);
// the argument is the operation's number, text or record id. All of it is
// checked when the content loads.
#include <vector>

#include "platform/canvas/Listeners.h"
#include "platform/engine/AnimationEvent.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"

namespace mw {

struct PersistentCall {
    Ref<GameObject> target;
    const ComponentType* component = nullptr;
    const OpInfo* op = nullptr;
    AnimationEvent argument;  // the parameter fields carry the argument
};

class UiEvent : public Listeners<> {
public:
    std::vector<PersistentCall> calls;

    // A call whose object is gone, or lacks the component now, is skipped.
    void Invoke();
};

template <>
struct FieldCodec<PersistentCall> {
    static constexpr FieldKind kind = FieldKind::Struct;
    static std::string TypeName() { return "call"; }
    static Status Read(PersistentCall& out, const Value& v, LoadContext& ctx);
};

template <>
struct FieldCodec<UiEvent> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string TypeName() { return "call[]"; }
    static Status Read(UiEvent& out, const Value& v, LoadContext& ctx) {
        return FieldCodec<std::vector<PersistentCall>>::Read(out.calls, v, ctx);
    }
};

}  // namespace mw
