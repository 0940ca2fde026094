#pragma once
// Turns queued raw input into the frame's input state; runs first in the
// input phase, before pointer events and touch gestures.
//
// Events are applied in queue order until one cannot belong to this frame
// (a finger lifting, a button or key released in the frame it went down, or
// going down again in the frame it went up); that one and everything after
// it wait for the next frame, so a quick tap is never lost. Events that make
// no sense (a finger that is not down moving or lifting, a second press of a
// held button) are dropped; a finger that goes down again while down moves.
// At most kMaxTouches fingers are down at once. The state is rolled over in
// EndFrame: ended touches go, the others become stationary, "this frame"
// flags clear.
//
// A played input script pushes its events into the same queue at the start
// of each frame, so scripted input takes exactly the path of real input.
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputQueue.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/KeyNames.h"

namespace mw {

class InputSystem : public EngineSystem {
    MW_SYSTEM(InputSystem)
public:
    static constexpr int kMaxTouches = 16;

    struct Button {
        bool held = false, down = false, up = false;
    };

    InputQueue& queue() { return queue_; }

    // Plays a script: its frame @1 is the next frame stepped. Replaces a
    // script still playing.
    void Play(InputScript script);
    bool playing() const { return player_ && !player_->finished(); }

    const std::vector<Touch>& touches() const { return touches_; }
    const Button& mouseButton(int button) const;
    Vec2 mousePosition() const { return mouse_; }
    Vec2 mouseDelta() const { return mouse_ - mouseAtStart_; }
    // False until the first mouse event: phones have no mouse to hover.
    bool mousePresent() const { return mousePresent_; }
    const Button& key(int index) const;

    // The running engine's input, or nullptr.
    static InputSystem* Current();

    void BeginFrame() override;
    void EndFrame() override;

private:
    bool Apply(const RawInputEvent& e);  // false: belongs to the next frame
    Touch* FindTouch(int finger);

    InputQueue queue_;
    std::vector<Touch> touches_;
    std::array<Button, 3> mouseButtons_{};
    Vec2 mouse_, mouseAtStart_;
    bool mousePresent_ = false;
    std::array<Button, kKeyCount> keys_{};
    std::unique_ptr<InputScriptPlayer> player_;
    uint64_t playStart_ = 0;
};

}  // namespace mw
