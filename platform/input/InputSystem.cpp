/*
 * Builds the touch, mouse and key state that the rest of a frame reads. BeginFrame lets a playing
 * script add its events to the queue, then feeds the queue to Apply until Apply refuses one;
 * EndFrame clears what held for that frame only. The refusals depend on phases and flags that
 * EndFrame resets, so the two must alternate, with readers in between.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>  // std::count_if, std::erase_if

#include "platform/engine/Engine.h"

namespace mw {

MW_DEFINE_SYSTEM(InputSystem, -100)

namespace {

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Moves within one frame add up: going from x 10 to 14 to 20 leaves a delta of 10. A touch that
// began this frame stays Began, so a move does not hide its start.
void MoveTo(Touch& t, Vec2 p) {
    if (t.position == p) return;
    t.deltaPosition = t.deltaPosition + (p - t.position);
    t.position = p;
    if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

// Out-of-range lookups return a reference to this, so callers read an idle button.
const InputSystem::Button kNoButton{};

}  // namespace

InputSystem* InputSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->Get<InputSystem>() : nullptr;
}

void InputSystem::Play(InputScript script) {
    player_ = std::make_unique<InputScriptPlayer>(std::move(script));
    // Started at clock frame 100, the script sees clock frame 101 as its frame 1.
    playStart_ = engine().clock().frame;
}

const InputSystem::Button& InputSystem::mouseButton(int b) const {
    return b >= 0 && b < static_cast<int>(mouseButtons_.size()) ? mouseButtons_[b] : kNoButton;
}

const InputSystem::Button& InputSystem::key(int k) const { return k >= 0 && k < kKeyCount ? keys_[k] : kNoButton; }

// Also finds touches that are already over, so callers check the phase. The pointer goes stale
// once touches_ changes size.
Touch* InputSystem::FindTouch(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void InputSystem::BeginFrame() {
    if (player_) {
        uint64_t frame = engine().clock().frame - playStart_;
        // Capped before narrowing to int. The longest drag begun at kMaxFrame ends at frame
        // 1,100,001, under the cap of 2,000,000, so no event is cut off.
        player_->Emit(frame > InputScript::kMaxFrame * 2ull ? InputScript::kMaxFrame * 2 : static_cast<int>(frame),
                      queue_);
        if (player_->finished()) player_.reset();
    }
    while (!queue_.empty() && Apply(queue_.front())) queue_.PopFront();
}

bool InputSystem::Apply(const RawInputEvent& e) {
    if (e.kind == RawInputKind::MouseDown || e.kind == RawInputKind::MouseMove || e.kind == RawInputKind::MouseUp)
        mousePresent_ = true;
    switch (e.kind) {
        case RawInputKind::TouchDown: {
            if (Touch* t = FindTouch(e.id)) {
                // The ended touch stays readable until EndFrame; waiting keeps one entry per
                // finger id.
                if (IsOver(t->phase)) return false;
                MoveTo(*t, e.position);
                return true;
            }
            // Fingers that lifted this frame leave room for new ones. Over the limit the press is
            // dropped, and that finger's later moves and lift find no touch.
            auto down = std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) { return !IsOver(t.phase); });
            if (down >= kMaxTouches) return true;
            touches_.push_back({e.id, e.position, e.position, {}, TouchPhase::Began});
            return true;
        }
        case RawInputKind::TouchMove: {
            Touch* t = FindTouch(e.id);
            if (t && !IsOver(t->phase)) MoveTo(*t, e.position);
            return true;
        }
        case RawInputKind::TouchUp:
        case RawInputKind::TouchCancel: {
            Touch* t = FindTouch(e.id);
            if (!t || IsOver(t->phase)) return true;
            if (t->phase == TouchPhase::Began) return false;
            if (e.hasPosition) MoveTo(*t, e.position);
            t->phase = e.kind == RawInputKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case RawInputKind::MouseDown: {
            if (e.id < 0 || e.id >= static_cast<int>(mouseButtons_.size())) return true;
            Button& b = mouseButtons_[e.id];
            if (b.up) return false;
            mouse_ = e.position;
            if (!b.held) b.held = b.down = true;
            return true;
        }
        case RawInputKind::MouseUp: {
            if (e.id < 0 || e.id >= static_cast<int>(mouseButtons_.size())) return true;
            Button& b = mouseButtons_[e.id];
            if (b.down) return false;
            if (e.hasPosition) mouse_ = e.position;
            if (b.held) {
                b.held = false;
                b.up = true;
            }
            return true;
        }
        case RawInputKind::MouseMove: mouse_ = e.position; return true;
        case RawInputKind::KeyDown:
        case RawInputKind::KeyUp: {
            if (e.id < 0 || e.id >= kKeyCount) return true;
            Button& k = keys_[e.id];
            bool press = e.kind == RawInputKind::KeyDown;
            // Down, up, down queued together take three frames: the up waits for down to clear,
            // the second down for up. So down and up are never both set.
            if (press ? k.up : k.down) return false;
            if (press && !k.held) k.held = k.down = true;
            if (!press && k.held) {
                k.held = false;
                k.up = true;
            }
            return true;
        }
    }
    return true;
}

void InputSystem::EndFrame() {
    // Must come before the loop, which would turn ended touches into stationary ones.
    std::erase_if(touches_, [](const Touch& t) { return IsOver(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (Button& b : mouseButtons_) b.down = b.up = false;
    for (Button& k : keys_) k.down = k.up = false;
    // mouseDelta() measures from here, so it covers the moves applied in the next BeginFrame.
    mouseAtStart_ = mouse_;
}

}  // namespace mw
