#pragma once
// What makes two waits of a level the same for the explorer: the story's
// position (the timeline's state and time, the beat, the line cursor, the
// level's counters), every saved value, the inventory, what is offered, and
// the switches of the level's pickups, interactables and minigames. Two waits
// with the same key lead to the same places, so each is explored once.
#include <string>
#include <vector>

#include "frontends/tools/explore/ActionFinder.h"

namespace mw::explore {

class ExploreGame;

std::string StateKey(ExploreGame& game, const std::vector<Action>& offered);

}  // namespace mw::explore
