#pragma once
// Scaled and real time of the frame loop. Times are seconds as doubles so a
// long session does not drift; deltas are floats like the game code uses.
#include <cstdint>

namespace mw {

enum class FramePhase { Idle, Input, Physics, Update, Routines, Animation, LateUpdate, Draw, EndOfFrame, Destroy };

struct Clock {
    uint64_t frame = 0;           // 0 before the first frame, 1 during the first
    double time = 0;              // scaled seconds at the start of this frame
    double unscaledTime = 0;      // real seconds at the start of this frame
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // seconds of one physics step (scaled)
    FramePhase phase = FramePhase::Idle;
};

}  // namespace mw
