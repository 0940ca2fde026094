#pragma once
// The default haptics backend: feels like nothing, remembers what played so
// tests (and a debug overlay) can read it.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/services/Haptics.h"

namespace mw {

struct HapticPlay {
    bool transient = false;
    HapticTypes type = HapticTypes::None;  // typed plays
    float intensity = 0;                   // transient plays
    float sharpness = 0;
    HapticOptions options;
    uint64_t frame = 0;  // Time::frameCount() when it played
};

class HapticsRecorder final : public Haptics {
public:
    // A long session plays thousands of drag ticks; only the latest are kept.
    static constexpr size_t kKept = 256;

    const std::deque<HapticPlay>& played() const { return played_; }
    // Every play since the last Clear, including those no longer kept.
    uint64_t total() const { return total_; }
    void Clear() {
        played_.clear();
        total_ = 0;
    }

protected:
    void DoPlay(HapticTypes type, HapticOptions options) override;
    void DoPlayTransient(float intensity, float sharpness) override;

private:
    void Keep(HapticPlay play);

    std::deque<HapticPlay> played_;
    uint64_t total_ = 0;
};

}  // namespace mw
