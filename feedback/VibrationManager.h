#pragma once
// The game's one gate to the haptics package: the player's haptics switch
// and the timed patterns that play through it.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/services/Haptics.h"

namespace mw {

class VibrationManager : public Component {
    MW_COMPONENT(VibrationManager, Component)
public:
    // The last one created wins.
    static inline Ref<VibrationManager> Instance;
    // The player's switch; in memory only, so every run starts with haptics on.
    static inline bool vibrationsEnabled = true;

    // Plays `_hapticType` `vibrationNumber` times, `timeInBetween` seconds
    // apart. The switch is read once, when the routine starts.
    Routine TriggerVibration(float timeInBetween, int vibrationNumber, HapticTypes _hapticType);
    // Transient ticks `timeBetween` apart; -1 ticks without end. Ignores the switch.
    Routine VibrateTimes(float timeBetween, int vibrationNumber);

protected:
    void Awake() override;
};

}  // namespace mw
