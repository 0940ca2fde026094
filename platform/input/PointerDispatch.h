#pragma once
// Pointer events over the scene's 2D colliders and UI elements, sent in the
// input phase right after the input state is made. Each pointer (the mouse
// with its primary button, each finger) reaches only the top-most target
// under it (RaycastAll: UI that takes presses above the scene). An event
// goes to every active, enabled component of the target object, by calling
// its OnPointer... virtual; handlers may do anything, including destroying
// the object.
//
// Per pointer and frame:
//   enter/exit  by hover: when the target under the pointer changes, exit
//               the old one, then enter the new one. The mouse hovers all
//               the time; a finger enters on its press, enters and exits
//               while it slides, and exits on its release. So a pressed
//               pointer that leaves the pressed object exits it.
//   down        on the frame of the press, to the target under it (after
//               its enter); that object becomes the pressed object.
//   drag        every frame the pointer is held after the press frame,
//               moved or not, to the pressed object wherever the pointer is.
//   up          on the frame of the release, to the pressed object wherever
//               the pointer is; then
//   click       if the pointer is still over the pressed object (a canceled
//               touch never clicks); then, for a finger, exit.
// A pressed object that is destroyed meanwhile simply gets no more events.
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerEventData.h"

namespace mw {

class Component;
class GameObject;

class PointerDispatch : public EngineSystem {
    MW_SYSTEM(PointerDispatch)
public:
    void BeginFrame() override;

private:
    enum class Phase { None, Press, Held, Release, Cancel };
    struct Pointer {
        int id = -1;
        bool isTouch = false;
        bool seen = false;  // still present this frame
        Ref<GameObject> enter, press;
        Vec2 pressPosition;
    };
    using Handler = void (Component::*)(const PointerEventData&);

    void Process(Pointer& p, Phase phase, Vec2 position, Vec2 delta);
    void Hover(Pointer& p, GameObject* target, PointerEventData& data);
    static void Send(GameObject* target, Handler handler, const PointerEventData& data);
    Pointer& Find(int id, bool isTouch);

    std::vector<Pointer> pointers_;
};

}  // namespace mw
