#pragma once
// Loading the taser: every battery dragged into its slot, then the lid. The
// last battery unlocks the lid; the lid in place dims the overlay away,
// switches the electric effect on and releases the waiting level.
//
//   {"type": "TaserMinigame", "batteries": ["Battery1", "Battery2"], "lid": "Lid",
//    "electricBuzz": "Buzz"}
#include <vector>

#include "platform/audio/SoundEffect.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace mw {

class TaserBatteries;

class TaserMinigame : public Component {
    MW_COMPONENT(TaserMinigame, Component)
public:
    std::vector<Ref<TaserBatteries>> batteries;  // as many as must go in before the lid
    Ref<TaserBatteries> lid;
    Ref<GameObject> electricBuzz;  // switched on by the win
    int correctBatteries = 0;      // pieces placed; never reset
    bool canUseLid = false;
    const SoundEffect* batterySound = nullptr;  // a piece snapping into its slot
    const SoundEffect* zapSound = nullptr;      // the loaded taser buzzing
    const SoundEffect* doneSound = nullptr;

    // Every piece at its start, its collider on, following touches.
    void StartMinigame();
    // A piece went into its slot.
    void CompleteCondition();
    void CompleteMinigame();

protected:
    void Start() override;
};

}  // namespace mw
