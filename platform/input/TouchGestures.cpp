/*
 * Turns the input system's touches and primary mouse button into start, down and up events for
 * subscribed handlers. BeginFrame works in three passes: it copies pointer state into steps,
 * matches each step with its Finger record to fill in the picked object and start point, then
 * sends the events. Finger records last from frame to frame, which is how a later event knows what
 * its touch began on.
 */
#include "platform/input/TouchGestures.h"

#include <algorithm>  // std::erase_if

#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace mw {

MW_DEFINE_SYSTEM(TouchGestures, -80)

namespace {

TouchGestures* Service() {
    Engine* e = Engine::Current();
    return e ? e->Get<TouchGestures>() : nullptr;
}

GameObject* PickAt(Vec2 screen) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Collider2D* c = Physics2D::OverlapPoint(ScreenPointToWorld(screen, 0, camera).xy());
    return c ? &c->gameObject() : nullptr;
}

}  // namespace

Vec3 Gesture::GetWorldPosition(float depth, const Camera* camera) const {
    return ScreenPointToWorld(position, depth, camera);
}

// Dropping the old entry first keeps one handler per event and owner. The new one joins the end of
// the list, so replacing a handler also moves it last in the call order.
void TouchGestures::Subscribe(GestureEvent event, const Object& owner, Handler handler) {
    Unsubscribe(event, owner);
    auto e = std::make_shared<Entry>();
    e->event = event;
    e->owner = owner.id();
    e->handler = std::move(handler);
    entries_.push_back(std::move(e));
}

void TouchGestures::Unsubscribe(GestureEvent event, const Object& owner) {
    // Sends walk their own copy of the list, so removing here is safe; the
    // flag stops a removed handler that is still in such a copy.
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
        if (e->event != event || e->owner != owner.id()) return false;
        e->removed = true;
        return true;
    });
}

void TouchGestures::UnsubscribeAll(const Object& owner) {
    for (GestureEvent ev : {GestureEvent::TouchStart, GestureEvent::TouchDown, GestureEvent::TouchUp})
        Unsubscribe(ev, owner);
}

bool TouchGestures::IsSubscribed(GestureEvent event, const Object& owner) const {
    for (const auto& e : entries_)
        if (e->event == event && e->owner == owner.id()) return true;
    return false;
}

void TouchGestures::On(GestureEvent event, const Object& owner, Handler handler) {
    if (TouchGestures* g = Service()) g->Subscribe(event, owner, std::move(handler));
}

void TouchGestures::Off(GestureEvent event, const Object& owner) {
    if (TouchGestures* g = Service()) g->Unsubscribe(event, owner);
}

void TouchGestures::OffAll(const Object& owner) {
    if (TouchGestures* g = Service()) g->UnsubscribeAll(owner);
}

// Adds a record when the id is new. The reference points into fingers_, so a later call that adds
// a finger may invalidate it.
TouchGestures::Finger& TouchGestures::FindFinger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return f;
    fingers_.push_back({id, {}, {}, false});
    return fingers_.back();
}

void TouchGestures::Send(GestureEvent event, const Gesture& g) {
    std::vector<std::shared_ptr<Entry>> now;
    for (const auto& e : entries_)
        if (e->event == event) now.push_back(e);
    // The shared pointers keep an entry, and the handler running from it, alive even when that
    // handler unsubscribes itself. The owner is looked up before each call because an earlier
    // handler may have destroyed it.
    for (const auto& e : now)
        if (!e->removed && Object::Find(e->owner)) e->handler(g);
}

void TouchGestures::BeginFrame() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !Object::Find(e->owner); });
    InputSystem* in = engine().Get<InputSystem>();
    if (!in) return;
    for (Finger& f : fingers_) f.seen = false;

    struct Step {
        Gesture g;
        bool start, down, up;
    };
    // Steps are completed before any handler runs, so handlers cannot disturb the walk over the
    // touches or fingers_.
    std::vector<Step> steps;
    for (const Touch& t : in->touches()) {
        Step s{{t.fingerId, t.position, t.startPosition, t.deltaPosition, {}}, false, true, false};
        s.start = t.phase == TouchPhase::Began;
        s.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        s.down = !s.up;
        steps.push_back(s);
    }
    const InputSystem::Button& b = in->mouseButton(0);
    if (b.down || b.held || b.up) {
        Vec2 at = in->mousePosition();
        // A press and release within one frame sets b.down and b.up together, which gives start
        // then up with no down event.
        Step s{{-1, at, at, in->mouseDelta(), {}}, b.down, !b.up, b.up};
        steps.push_back(s);
    }
    for (Step& s : steps) {
        Finger& f = FindFinger(s.g.fingerIndex);
        if (s.start) {
            f.picked = PickAt(s.g.position);
            f.start = s.g.position;
        }
        f.seen = !s.up;
        s.g.pickedObject = f.picked;
        // The mouse step was built with its current position as the start; the recorded press
        // point replaces it.
        if (s.g.fingerIndex == -1) s.g.startPosition = f.start;
    }
    // A lifted finger's record goes after its step has taken the picked object, so the up event
    // still carries it.
    std::erase_if(fingers_, [](const Finger& f) { return !f.seen; });

    for (const Step& s : steps) {
        if (s.start) Send(GestureEvent::TouchStart, s.g);
        if (s.down) Send(GestureEvent::TouchDown, s.g);
        if (s.up) Send(GestureEvent::TouchUp, s.g);
    }
}

}  // namespace mw
