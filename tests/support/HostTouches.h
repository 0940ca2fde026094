#pragma once
// Frames and touches for tests that drive a whole game through its host:
// a tap holds the finger down one frame and lifts it the next, as a player's.
#include <string>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "platform/engine/Math.h"
#include "platform/input/InputQueue.h"

namespace mw::test {

inline void Frames(GameHost& host, int n) {
    for (int i = 0; i < n; ++i) host.Step();
}
// Game seconds at 60 frames a second.
inline void Wait(GameHost& host, float seconds) { Frames(host, static_cast<int>(seconds * 60 + 0.5f)); }
inline void TapAt(GameHost& host, Vec2 screen) {
    host.input().TouchDown(0, screen);
    host.Step();
    host.input().TouchUp(0, screen);
    host.Step();
}
// False when no such object is active.
inline bool TapObject(GameHost& host, const std::string& name) {
    Vec2 at;
    if (!ObjectScreenCentre(host.engine().scene(), name, at)) return false;
    TapAt(host, at);
    return true;
}

}  // namespace mw::test
