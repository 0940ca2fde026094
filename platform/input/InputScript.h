#pragma once
// Input scripts: scripted touches, clicks and keys for the headless driver
// and tests. One command per line, starting with the frame it happens in:
//
//   # comments run from '#' to the end of the line; blank lines are fine
//   @12 tap 540 960          finger 0 down in frame 12, up in frame 13
//   @12 tap 540 960 2        the same with finger 2
//   @20 down 1 300 400       finger 1 goes down
//   @21 move 1 320 380       finger 1 moves
//   @30 up 1                 finger 1 lifts where it is (or: up 1 X Y)
//   @31 cancel 1             the system takes finger 1 away
//   @5 click 100 200         mouse button 0 down in frame 5, up in frame 6
//   @5 mousedown 100 200     mouse button 0 down (mousemove X Y, mouseup [X Y])
//   @40 key k                key "k" down in frame 40, up in frame 41
//   @50 drag 540 300 540 1500 30 [finger]
//                            finger down at the first point in frame 50,
//                            moving evenly to reach the second in frame 80,
//                            up there in frame 81
//
// Frames count from 1, the first frame played (with a fresh engine, frame
// 12 is the engine's frame 12), up to kMaxFrame. Positions are pixels of
// the 1080x1920 reference screen from the bottom left, scaled to the real
// screen when played. Fingers are 0 to 15. Lines may come in any order; in
// one frame, events go in line order. The parser also checks that every
// finger, the mouse button and every key goes down before it moves or
// lifts, and not twice. Any bad line gives an error naming it.
#include <string_view>
#include <vector>

#include "platform/engine/Error.h"
#include "platform/engine/Math.h"

namespace mw {

enum class ScriptAction { Tap, Down, Move, Up, Cancel, Click, MouseDown, MouseMove, MouseUp, Key, Drag };

struct ScriptCommand {
    int line = 0;
    int frame = 0;
    ScriptAction action = ScriptAction::Tap;
    int finger = 0;
    int key = -1;              // KeyNames.h
    Vec2 from, to;             // reference pixels; `to` is the end of a drag
    bool hasPosition = true;   // up and mouseup may leave it out
    int frames = 0;            // drag: frames of movement

    // The frame of its last event.
    int lastFrame() const;
};

struct InputScript {
    static constexpr int kMaxFrame = 1000000;
    static constexpr int kMaxDragFrames = 100000;
    static constexpr int kMaxFinger = 15;
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    std::vector<ScriptCommand> commands;  // by frame, then line
    int lastFrame() const;
};

// `file` only names the source in errors ("file: line 3: ...").
Result<InputScript> ParseInputScript(std::string_view text, std::string_view file = {});

}  // namespace mw
