/*
 * Checks raw input events and keeps them in arrival order until the reader pops them, refusing
 * unknown buttons and keys and merging repeated moves.
 */
#include "platform/input/InputQueue.h"

#include "platform/input/KeyNames.h"
#include "platform/log/Log.h"

namespace mw {
namespace {

bool IsMove(RawInputKind k) { return k == RawInputKind::TouchMove || k == RawInputKind::MouseMove; }

}  // namespace

bool InputQueue::Push(const RawInputEvent& e) {
    bool mouse = e.kind == RawInputKind::MouseDown || e.kind == RawInputKind::MouseUp;
    if (mouse && (e.id < 0 || e.id > 2)) return false;
    bool key = e.kind == RawInputKind::KeyDown || e.kind == RawInputKind::KeyUp;
    if (key && KeyName(e.id).empty()) return false;
    // Only the newest event is compared, so a move never jumps over a press: moves of fingers 1,
    // 2, 1 stay three events. Merging needs no room, so it works on a full queue too.
    if (IsMove(e.kind) && !events_.empty()) {
        RawInputEvent& last = events_.back();
        if (last.kind == e.kind && last.id == e.id) {
            last.position = e.position;
            return true;
        }
    }
    if (events_.size() >= kCapacity) {
        if (!warnedFull_) Log::Warning("Input: event queue full; dropping input until it drains");
        warnedFull_ = true;
        return false;
    }
    events_.push_back(e);
    return true;
}

bool InputQueue::KeyDown(std::string_view name) {
    int k = KeyIndex(name);
    return k >= 0 && Push({RawInputKind::KeyDown, k, {}, false});
}

bool InputQueue::KeyUp(std::string_view name) {
    int k = KeyIndex(name);
    return k >= 0 && Push({RawInputKind::KeyUp, k, {}, false});
}

void InputQueue::PopFront() {
    events_.pop_front();
    // The warning is armed again only once the queue is empty, so one hovering near full does not
    // log repeatedly.
    if (events_.empty()) warnedFull_ = false;
}

}  // namespace mw
