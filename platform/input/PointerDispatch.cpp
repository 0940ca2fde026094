/*
 * Turns the frame's touches and mouse state into events on the objects under them. BeginFrame
 * picks a phase for each pointer, Process raycasts and chooses the events, Hover handles enter and
 * exit, and Send calls the components. The enter and press references in pointers_ carry over
 * between frames, which is how a later frame knows what to drag, release or leave. InputSystem
 * must have built its state first.
 */
#include "platform/input/PointerDispatch.h"

#include <algorithm>  // std::erase_if

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerRaycast.h"

namespace mw {

MW_DEFINE_SYSTEM(PointerDispatch, -90)

PointerDispatch::Pointer& PointerDispatch::Find(int id, bool isTouch) {
    for (Pointer& p : pointers_)
        if (p.id == id && p.isTouch == isTouch) return p;
    Pointer p;
    p.id = id;
    p.isTouch = isTouch;
    // May move the vector's storage, so a reference from an earlier Find must not be used after
    // this.
    pointers_.push_back(p);
    return pointers_.back();
}

void PointerDispatch::BeginFrame() {
    InputSystem* in = engine().Get<InputSystem>();
    if (!in) return;
    for (Pointer& p : pointers_) p.seen = false;

    // Loops over a copy, so a handler that changes the touch list does not disturb it.
    for (const Touch& t : std::vector<Touch>(in->touches())) {
        Phase phase = Phase::Held;
        if (t.phase == TouchPhase::Began) phase = Phase::Press;
        if (t.phase == TouchPhase::Ended) phase = Phase::Release;
        if (t.phase == TouchPhase::Canceled) phase = Phase::Cancel;
        Pointer& p = Find(t.fingerId, true);
        Process(p, phase, t.position, t.deltaPosition);
        // A lifted finger's pointer ends with it.
        p.seen = phase == Phase::Press || phase == Phase::Held;
    }
    if (in->mousePresent()) {
        const InputSystem::Button& b = in->mouseButton(0);
        // held is also true in the press frame, so down is tested before it.
        Phase phase = b.down ? Phase::Press : b.up ? Phase::Release : b.held ? Phase::Held : Phase::None;
        Pointer& m = Find(-1, false);
        Process(m, phase, in->mousePosition(), in->mouseDelta());
        m.seen = true;
    }

    // A finger that vanished without lifting (input reset) leaves what it was over.
    for (Pointer& p : pointers_) {
        // A finger that lifted had its enter reset in Process, so it gets no second exit here.
        if (p.seen || p.isTouch == false || !p.enter) continue;
        PointerEventData d;
        d.pointerId = p.id;
        d.isTouch = true;
        d.pointerEnter = p.enter;
        Send(p.enter.get(), &Component::OnPointerExit, d);
    }
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

void PointerDispatch::Process(Pointer& p, Phase phase, Vec2 position, Vec2 delta) {
    PointerEventData d;
    d.pointerId = p.id;
    d.isTouch = p.isTouch;
    d.position = position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.pointerPress = p.press;
    d.pointerEnter = p.enter;
    PointerHit hit;
    // Found once, before any handler of this pointer runs; hover, press and click all go by this
    // target.
    GameObject* target = RaycastAll(position, hit) ? hit.object : nullptr;

    switch (phase) {
        case Phase::None: Hover(p, target, d); break;
        case Phase::Press:
            Hover(p, target, d);
            // Pressing on empty space leaves press empty, so sliding onto an object later brings
            // no drag, up or click.
            p.press = target;
            p.pressPosition = position;
            d.pressPosition = position;
            d.pointerPress = p.press;
            if (target) Send(target, &Component::OnPointerDown, d);
            break;
        case Phase::Held:
            Hover(p, target, d);
            if (GameObject* pressed = p.press.get()) Send(pressed, &Component::OnDrag, d);
            break;
        case Phase::Release:
        case Phase::Cancel: {
            // A finger is judged where it lifts; the mouse keeps hovering.
            if (!p.isTouch) Hover(p, target, d);
            if (GameObject* pressed = p.press.get()) {
                Send(pressed, &Component::OnPointerUp, d);
                // press is checked again because OnPointerUp may have destroyed the object.
                // Pressing A and lifting over B gives A its up but no click.
                if (phase == Phase::Release && target == pressed && p.press)
                    Send(pressed, &Component::OnPointerClick, d);
            }
            p.press.Reset();
            if (p.isTouch) {
                if (GameObject* over = p.enter.get()) Send(over, &Component::OnPointerExit, d);
                p.enter.Reset();
            }
            break;
        }
    }
}

void PointerDispatch::Hover(Pointer& p, GameObject* target, PointerEventData& d) {
    GameObject* old = p.enter.get();
    if (old == target) return;
    // The exit goes out while pointerEnter still names the old object; it is switched before the
    // enter event.
    if (old) Send(old, &Component::OnPointerExit, d);
    p.enter = target;
    d.pointerEnter = p.enter;
    if (target) Send(target, &Component::OnPointerEnter, d);
}

void PointerDispatch::Send(GameObject* target, Handler handler, const PointerEventData& data) {
    if (!target) return;
    // Handlers may add or remove components: walk a copy of the ids.
    std::vector<ObjectId> ids;
    for (const auto& c : target->components()) ids.push_back(c->id());
    for (ObjectId id : ids) {
        // Looking the id up again skips components destroyed by an earlier handler. Ones added
        // meanwhile are not in ids and miss this event.
        auto* c = static_cast<Component*>(Object::Find(id));
        if (c && c->isActiveAndEnabled()) (c->*handler)(data);
    }
}

}  // namespace mw
