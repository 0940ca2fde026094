#pragma once
// What a player can do while a level waits, read from the scene's active,
// interactable components, and how the explorer does it with scripted
// touches: option buttons; pickups and interactables to tap; each inventory
// item dropped on each target its dragged copy lists; each minigame played
// to its win (and the door code also to its loss).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace mw::explore {

class ExploreGame;

struct Action {
    // ReadOn: the tap that moves a shown line on, tried beside what a line leaves offered.
    enum class Kind { Option, Tap, Drop, DoorCode, BoneKey, PullPants, Taser, Wallet, ReadOn };
    Kind kind = Kind::Tap;
    // Unique among the actions offered at one moment, and the same in every
    // replay: a path is the list of these labels.
    std::string label;
    int index = 0;             // option button index
    bool right = true;         // door code: the right code or a wrong one
    Ref<GameObject> object;    // what is tapped, dragged or played
    Ref<GameObject> target;    // drop target
};

// Everything offered now, in a fixed order (options, taps, drops, minigames).
std::vector<Action> FindActions(ExploreGame& game);

// Carries the action out with touches; false (with `why`) when the scene no
// longer lets it (the explorer reports that as a diverged replay).
bool Perform(ExploreGame& game, const Action& action, std::string& why);

// A screen point where a tap reaches nothing but the "tap to go on" waits.
bool NeutralPoint(Vec2& at);

}  // namespace mw::explore
