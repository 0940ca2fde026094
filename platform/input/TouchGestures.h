#pragma once
// The touch-gesture service: touch start, touch down and touch up events to
// handlers that objects add and remove for themselves.
//
// Sent in the input phase after pointer events, for each finger in the order
// the fingers went down, then for the mouse's primary button (so desktop
// plays like a phone; the mouse is finger -1):
//   start  the frame the finger goes down;
//   down   every frame the finger is on the screen, the start frame
//          included, moved or not;
//   up     the frame it lifts (also when the system cancels the touch).
// `pickedObject` is the object of the top-most 2D collider under the finger
// where the touch began (UI is not looked at), the same for every event of
// that touch, so a touch that began on empty space picks nothing even when it
// slides over an object.
//
// Each owner has at most one handler per event: subscribing again replaces
// it. Handlers may subscribe and unsubscribe anyone, themselves included,
// at any time: an event goes to the handlers present when it is sent, minus
// those removed meanwhile. Handlers of a destroyed owner are dropped.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace mw {

class Camera;
class GameObject;

struct Gesture {
    int fingerIndex = -1;           // finger id; -1 the mouse
    Vec2 position;                  // screen pixels from the bottom left
    Vec2 startPosition;             // where the touch began
    Vec2 deltaPosition;             // since the last frame
    Ref<GameObject> pickedObject;   // see above; empty when nothing was there

    // The touch as a world point `depth` in front of the camera (the main
    // camera when none is given; without any camera, the screen point).
    Vec3 GetWorldPosition(float depth, const Camera* camera = nullptr) const;
};

enum class GestureEvent { TouchStart, TouchDown, TouchUp };

class TouchGestures : public EngineSystem {
    MW_SYSTEM(TouchGestures)
public:
    using Handler = std::function<void(const Gesture&)>;

    void Subscribe(GestureEvent event, const Object& owner, Handler handler);
    void Unsubscribe(GestureEvent event, const Object& owner);
    void UnsubscribeAll(const Object& owner);
    bool IsSubscribed(GestureEvent event, const Object& owner) const;

    // The same on the running engine's service (nothing without one).
    static void On(GestureEvent event, const Object& owner, Handler handler);
    static void Off(GestureEvent event, const Object& owner);
    static void OffAll(const Object& owner);

    void BeginFrame() override;

private:
    struct Entry {
        GestureEvent event;
        ObjectId owner;
        Handler handler;
        bool removed = false;
    };
    struct Finger {
        int id;
        Ref<GameObject> picked;
        Vec2 start;
        bool seen;
    };

    void Send(GestureEvent event, const Gesture& g);
    Finger& FindFinger(int id);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<Finger> fingers_;
};

}  // namespace mw
