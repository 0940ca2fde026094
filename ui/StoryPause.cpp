/*
 * Counts the overlays that hold the story, stops and restores the engine's time scale at the first
 * hold and the last release, and decides whether a tap, click or key may move the story on. Frame
 * numbers record a release or an accessible press, so they lapse by themselves when the next frame
 * begins.
 */
#include "ui/StoryPause.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "ui/KeyboardControls.h"
#include "ui/TapShield.h"

namespace mw {
namespace {

// Per engine: a test's or a session's engine going away takes its hold with it.
struct PauseState {
    Engine* engine = nullptr;
    int holds = 0;
    float savedScale = 1;
    uint64_t releasedInFrame = 0;
    uint64_t pressedInFrame = 0;
};
PauseState state;

PauseState& Current() {
    // A different engine starts with no holds and a saved scale of 1.
    if (state.engine != Engine::Current()) state = PauseState{Engine::Current()};
    return state;
}

}  // namespace

void StoryPause::Hold() {
    PauseState& s = Current();
    Engine* engine = Engine::Current();
    // Only the first hold saves the scale. With scale 1, two holds save 1 once; a second save
    // would store 0, and the last release would leave time stopped.
    if (s.holds++ == 0 && engine) {
        s.savedScale = engine->clock().timeScale;
        engine->SetTimeScale(0);
    }
}

void StoryPause::Release() {
    PauseState& s = Current();
    // A release without a hold is ignored, so the count can't go below zero.
    if (s.holds == 0) return;
    if (--s.holds == 0) {
        if (Engine* engine = Engine::Current()) engine->SetTimeScale(s.savedScale);
        s.releasedInFrame = Time::frameCount();
    }
}

bool StoryPause::Held() { return Current().holds > 0; }

bool StoryPause::BlockedThisFrame() {
    PauseState& s = Current();
    // Still blocked in the frame of the last release, so the closing tap doesn't advance the
    // story; 0 means no release yet.
    return s.holds > 0 || (s.releasedInFrame != 0 && s.releasedInFrame == Time::frameCount());
}

bool StoryPause::AdvanceRequested() {
    bool tap = false;
    for (int i = 0; i < Input::touchCount() && !tap; ++i) tap = !TapShield::Covers(Input::GetTouch(i).position);
    if (!tap && Input::GetMouseButtonDown(0)) {
        Vec3 m = Input::mousePosition();
        tap = !TapShield::Covers({m.x, m.y});
    }
    if (!tap) {
        const uint64_t pressed = Current().pressedInFrame;
        tap = pressed != 0 && pressed == Time::frameCount();
    }
    if (!tap && !KeyboardControls::AdvancePressed()) return false;
    return !BlockedThisFrame();
}

}  // namespace mw

namespace mw {

void StoryPause::PressAdvance() { Current().pressedInFrame = Time::frameCount(); }

}  // namespace mw
