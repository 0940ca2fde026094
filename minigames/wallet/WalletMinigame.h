#pragma once
// Banknotes pulled out of a wallet one after the other. Each bill taken pays
// 50 into the normal currency counter with a burst of particles flying to it;
// the last one closes the panel and releases the waiting level.
//
//   {"type": "WalletMinigame", "bills": ["Bills/A", "Bills/B"], "currentBill": 0,
//    "particleEmmiter": "Fx", "reminder": "Hint"}
//
// The panel is the animation controller (bool "isShown") on this object or
// its nearest ancestor.
#include <vector>

#include "platform/audio/SoundEffect.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace mw {

class Animator;
class RewardParticles2D;
class Reminder;
class WalletBill;

class WalletMinigame : public Component {
    MW_COMPONENT(WalletMinigame, Component)
public:
    static constexpr float kStartDelay = 0.6f;  // lets the panel come in first
    static constexpr int kBillValue = 50;

    std::vector<Ref<WalletBill>> bills;  // in the order they are taken
    int currentBill = 0;                 // only grows
    Ref<RewardParticles2D> particleEmmiter;
    Ref<Reminder> reminder;              // from the second bill on
    const SoundEffect* billSound = nullptr;  // a bill taken
    const SoundEffect* doneSound = nullptr;

    Routine DelayStart();
    // Every bill back in the wallet and waiting; the current one follows touches.
    void StartMinigame();
    // The current bill was taken.
    void GoToNextBill();
    void CompleteMinigame();

protected:
    void Start() override;
    void OnEnable() override;

private:
    Animator* Panel() const { return GetComponentInParent<Animator>(); }
};

}  // namespace mw
