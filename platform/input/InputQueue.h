#pragma once
// Raw input as front ends (desktop window, browser) and input scripts hand
// it over. Everything pushed before a frame starts becomes that frame's input
// state, in push order (see InputSystem). Positions are screen pixels from
// the bottom left.
#include <cstddef>
#include <deque>
#include <string_view>

#include "platform/engine/Math.h"

namespace mw {

enum class RawInputKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseMove, MouseUp, KeyDown, KeyUp };

struct RawInputEvent {
    RawInputKind kind = RawInputKind::MouseMove;
    int id = 0;                // finger id (touch), button 0 to 2 (mouse), key index (KeyNames.h)
    Vec2 position;             // touch and mouse events
    bool hasPosition = true;   // a touch may lift without saying where
};

class InputQueue {
public:
    // More than this many waiting events are dropped (with one warning);
    // consecutive moves of one finger or the mouse merge into one.
    static constexpr size_t kCapacity = 4096;

    // False when the event was dropped (queue full, or a key name or mouse
    // button that does not exist).
    bool Push(const RawInputEvent& event);
    bool TouchDown(int finger, Vec2 screen) { return Push({RawInputKind::TouchDown, finger, screen}); }
    bool TouchMove(int finger, Vec2 screen) { return Push({RawInputKind::TouchMove, finger, screen}); }
    bool TouchUp(int finger, Vec2 screen) { return Push({RawInputKind::TouchUp, finger, screen}); }
    bool TouchUp(int finger) { return Push({RawInputKind::TouchUp, finger, {}, false}); }
    bool TouchCancel(int finger) { return Push({RawInputKind::TouchCancel, finger, {}, false}); }
    bool MouseDown(int button, Vec2 screen) { return Push({RawInputKind::MouseDown, button, screen}); }
    bool MouseMove(Vec2 screen) { return Push({RawInputKind::MouseMove, 0, screen}); }
    bool MouseUp(int button, Vec2 screen) { return Push({RawInputKind::MouseUp, button, screen}); }
    bool KeyDown(std::string_view key);
    bool KeyUp(std::string_view key);

    bool empty() const { return events_.empty(); }
    size_t size() const { return events_.size(); }
    // Read-only view for the session recorder, which must not disturb the queue.
    const std::deque<RawInputEvent>& events() const { return events_; }
    const RawInputEvent& front() const { return events_.front(); }
    void PopFront();
    void Clear() { events_.clear(); }

private:
    std::deque<RawInputEvent> events_;
    bool warnedFull_ = false;
};

}  // namespace mw
