#pragma once
// Feeds a parsed input script into an input queue frame by frame.
#include <cstddef>
#include <vector>

#include "platform/input/InputQueue.h"
#include "platform/input/InputScript.h"

namespace mw {

class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);

    // Pushes the events of script frame `frame` (1 is the first frame
    // played); call it once for each frame in turn.
    void Emit(int frame, InputQueue& queue);
    bool finished() const { return next_ == script_.commands.size() && active_.empty(); }

private:
    void EmitOne(const ScriptCommand& c, int frame, InputQueue& queue) const;

    InputScript script_;
    size_t next_ = 0;             // first command not yet begun
    std::vector<size_t> active_;  // begun and not yet over, by line
};

}  // namespace mw
