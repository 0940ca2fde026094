#pragma once
// The level director's commands name characters and entries of the level's
// lists by number; these checks hold each number against the level it fires on.
#include <string>

#include "frontends/tools/lint/LintTimelines.h"
#include "platform/animation/AnimationClip.h"

namespace mw::tools {

// One event of a clip, with the node it was read from.
struct EventSite {
    std::string file;
    std::string where;           // the event's JSON path
    const Value* node = nullptr; // the event as written
    const ClipEvent* event = nullptr;

    // The value written under "int", "float", "string" or "object", or null.
    const Value* Given(const char* key) const;
};

// Checks the numbers an event passes to `handler` when it is a level director.
void CheckLevelIndexes(const EventSite& site, const AnimatedObject& target, const Component& handler, Findings& out);

}  // namespace mw::tools
