#pragma once
// Lets a level's timeline jump its story to a fixed beat.
#include "platform/engine/Component.h"

namespace mw {

class ScriptableLevel;

class ReturnChipsSubLevel : public Component {
    MW_COMPONENT(ReturnChipsSubLevel, Component)
public:
    const ScriptableLevel* chips = nullptr;

    // Makes `chips` the current beat of the Level on this object; nothing else.
    void SetChipsSubLevel();
};

}  // namespace mw
