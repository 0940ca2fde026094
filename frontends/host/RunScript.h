#pragma once
// The steps of a headless run, one a line, run in order:
//   wait SECONDS                    game time
//   frames N                        exactly N frames
//   tap X Y                         a touch down and up (1080 x 1920 layout, origin top left):
//                                   down for one frame, up the next
//   hold X Y FRAMES                 a touch held down for FRAMES frames (at least 1), then up
//   tap-object NAME                 the centre of the named active object
//   drag X1 Y1 X2 Y2 SECONDS        a finger drawn in a straight line
//   drag-object NAME X Y SECONDS    from the named object's centre to X Y
//   key K                           a key pressed and released
//   press LABEL                     the first offered accessible element so labelled (the rest of the line)
// '#' starts a comment. A bad line is an error naming the file and line, as
// is an unknown key or a script that would play for longer than
// limits::kRunSeconds (counting 60 frames a second).
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Error.h"

namespace mw {

struct RunStep {
    enum class Kind { Wait, Tap, TapObject, Drag, DragObject, Key, Press, Frames, Hold };
    Kind kind = Kind::Wait;
    int line = 0;
    float seconds = 0;
    int frames = 0;  // frames, hold
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string name;  // object name, key or label
};

Result<std::vector<RunStep>> ParseRunScript(std::string_view text, const std::string& file);

}  // namespace mw
