/*
 * Publishes the component as Instance on waking and offers two coroutines that play a haptic, wait
 * and repeat.
 */
#include "feedback/VibrationManager.h"

namespace mw {

MW_DEFINE_COMPONENT(VibrationManager) {}

void VibrationManager::Awake() { Instance = this; }

Routine VibrationManager::TriggerVibration(float timeInBetween, int vibrationNumber, HapticTypes _hapticType) {
    // Read once: turning haptics off does not cut a running pattern short.
    if (!vibrationsEnabled) co_return;
    for (int i = 0; i < vibrationNumber; ++i) {
        Haptics::Get().Play(_hapticType, HapticOptions{.fallbackVibration = false, .gamepadRumble = false});
        // Also waits after the last play: three plays 0.5 apart take about 1.5 seconds.
        co_await WaitSeconds{timeInBetween};
    }
}

Routine VibrationManager::VibrateTimes(float timeBetween, int vibrationNumber) {
    // Zero, or a negative count other than -1, plays nothing.
    for (int i = 0; vibrationNumber == -1 || i < vibrationNumber; ++i) {
        Haptics::Get().PlayTransient(0.4f, 1.0f);
        co_await WaitSeconds{timeBetween};
    }
}

}  // namespace mw
