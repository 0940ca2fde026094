#pragma once
// Holds a level's minigames: one root object per minigame, active while it
// is on screen, addressed by index from the timeline.
#include <vector>

#include "platform/engine/Component.h"

namespace mw {

class MinigameHub : public Component {
    MW_COMPONENT(MinigameHub, Component)
public:
    std::vector<Ref<GameObject>> elements;
    // A minigame opens over the level: the level's hints give way to it
    // (its own hint comes after it). Off by default.
    bool hideHintsOnOpen = false;

    void TurnOffAllMinigames();
};

}  // namespace mw
