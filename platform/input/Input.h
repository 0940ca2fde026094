#pragma once
// What game code reads of this frame's input: touches, the mouse and keys.
// The state is made at the start of the frame from the raw events queued
// since the last one (InputSystem) and stays the same for the whole frame.
//
// Touches and the mouse are separate: a touch does not move the mouse or
// press its button. Code that waits for "a tap" checks both (touchCount and
// GetMouseButtonDown(0)); pointer events and touch gestures carry their own
// positions and take both.
#include <string_view>

#include "platform/engine/Math.h"

namespace mw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vec2 position;        // screen pixels from the bottom left
    Vec2 startPosition;   // where it began
    Vec2 deltaPosition;   // since the last frame
    TouchPhase phase = TouchPhase::Canceled;
};

class Input {
public:
    // Touches on the screen this frame, in the order they began, including
    // those that ended or were canceled in this frame (gone the next).
    static int touchCount();
    // An empty canceled touch (finger -1) when `index` is out of range.
    static Touch GetTouch(int index);

    // Buttons 0 (primary) to 2. A press and a release never fall in one
    // frame: a release queued in the frame of its press waits for the next.
    static bool GetMouseButtonDown(int button);  // pressed in this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // released in this frame
    // Screen pixels from the bottom left; z is 0.
    static Vec3 mousePosition();

    // Key names as in KeyNames.h; a name that is no key reads false and is
    // warned about once.
    static bool GetKeyDown(std::string_view key);
    static bool GetKey(std::string_view key);
    static bool GetKeyUp(std::string_view key);
};

}  // namespace mw
