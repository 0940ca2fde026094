#pragma once
// A hint for screen readers: said once as it comes into view (the text the
// player reads, "Tap the light"), and offered to be read again while it
// shows. A hint that hides is forgotten, so showing it again says it again.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace mw {

class SpokenHint {
public:
    // Every frame, from the owner's LateUpdate; `hint` may be null or hidden.
    void Watch(const Component& owner, int part, const GameObject* hint);
    // What was said for the current showing; empty while hidden.
    const std::string& said() const { return said_; }

private:
    std::string said_;
};

}  // namespace mw
