/*
 * Turns script commands into raw input events, one frame per Emit call. A command waits behind the
 * next_ cursor, joins active_ when its frame comes and leaves after its last event. EmitOne works
 * out what is due from the frame number alone, so skipping a tap's first frame would lose its
 * press.
 */
#include "platform/input/InputScriptPlayer.h"

#include <algorithm>  // std::upper_bound, std::erase_if

#include "platform/camera/Screen.h"

namespace mw {
namespace {

// Each axis scales on its own: on a 540x1920 screen, (540, 960) becomes (270, 960).
Vec2 ToScreen(Vec2 reference) {
    return {reference.x * Screen::width() / InputScript::kReferenceWidth,
            reference.y * Screen::height() / InputScript::kReferenceHeight};
}

}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

void InputScriptPlayer::Emit(int frame, InputQueue& queue) {
    const auto& cmds = script_.commands;
    while (next_ < cmds.size() && cmds[next_].frame <= frame) {
        auto at = std::upper_bound(active_.begin(), active_.end(), next_,
                                   [&](size_t a, size_t b) { return cmds[a].line < cmds[b].line; });
        active_.insert(at, next_++);
    }
    for (size_t i : active_) EmitOne(cmds[i], frame, queue);
    // Single-event commands must go now: EmitOne sends them without looking at k, so they would
    // repeat in the next frame.
    std::erase_if(active_, [&](size_t i) { return cmds[i].lastFrame() <= frame; });
}

void InputScriptPlayer::EmitOne(const ScriptCommand& c, int frame, InputQueue& q) const {
    const int k = frame - c.frame;  // frames since the command began
    const Vec2 at = ToScreen(c.from);
    switch (c.action) {
        case ScriptAction::Tap:
            if (k == 0) q.TouchDown(c.finger, at);
            if (k == 1) q.TouchUp(c.finger, at);
            break;
        case ScriptAction::Drag:
            if (k == 0) {
                q.TouchDown(c.finger, at);
            } else if (k <= c.frames) {
                // From y 300 to 1500 over 30 frames, k = 15 gives t = 0.5 and y = 900. With zero
                // frames this branch is not reached, so nothing divides by zero.
                float t = static_cast<float>(k) / static_cast<float>(c.frames);
                q.TouchMove(c.finger, ToScreen(c.from + (c.to - c.from) * t));
            } else if (k == c.frames + 1) {
                q.TouchUp(c.finger, ToScreen(c.to));
            }
            break;
        case ScriptAction::Click:
            if (k == 0) q.MouseDown(0, at);
            if (k == 1) q.MouseUp(0, at);
            break;
        case ScriptAction::Key:
            if (k == 0) q.Push({RawInputKind::KeyDown, c.key, {}, false});
            if (k == 1) q.Push({RawInputKind::KeyUp, c.key, {}, false});
            break;
        case ScriptAction::Down: q.TouchDown(c.finger, at); break;
        case ScriptAction::Move: q.TouchMove(c.finger, at); break;
        case ScriptAction::Up:
            if (c.hasPosition) q.TouchUp(c.finger, at);
            else q.TouchUp(c.finger);
            break;
        case ScriptAction::Cancel: q.TouchCancel(c.finger); break;
        case ScriptAction::MouseDown: q.MouseDown(0, at); break;
        case ScriptAction::MouseMove: q.MouseMove(at); break;
        case ScriptAction::MouseUp:
            // Without a position the button lifts where the mouse is.
            q.Push({RawInputKind::MouseUp, 0, at, c.hasPosition});
            break;
    }
}

}  // namespace mw
