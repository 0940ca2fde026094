#pragma once
// Haptics through navigator.vibrate: the host plays a short pattern per
// haptic type. The player's switch is the game's (VibrationManager), read
// where the game reads it.
#include "platform/services/Haptics.h"

namespace mw::web {

class WebHaptics final : public Haptics {
protected:
    void DoPlay(HapticTypes type, HapticOptions options) override;
    void DoPlayTransient(float intensity, float sharpness) override;
};

}  // namespace mw::web
