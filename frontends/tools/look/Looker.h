#pragma once
// The check of what is seen: plays every branch of every level the way the
// explorer does and, at each moment a player can stop and look (the first
// frame after a load, each line fully shown, each wait for the player with
// its hints and minigames, each result), lays the frame out and applies the
// rules of LookRules, plus two that need the moments before: a hint still
// shown after the player did what it asks, and a character drawn without
// its hair or beard right after a load. docs/tools/look.md explains them.
#include <functional>
#include <string>
#include <vector>

#include "frontends/tools/explore/Explorer.h"
#include "frontends/tools/look/LookRules.h"
#include "frontends/tools/look/PixelProbe.h"

namespace mw::look {

struct LookOptions {
    std::vector<int> levels;        // as explore's --level; empty: the whole story
    explore::StoreValues start;
    double budgetSeconds = 0;       // wall clock; 0: no limit
    ScreenArea screen;              // the phone the frames are laid out for
    float lineSeconds = 0.4f;       // a line is looked at once its balloon has settled
    float reminderSeconds = 6.5f;   // a wait is looked at again once its reminders show
};

struct LookFinding {
    std::string kind;
    std::string message;
    std::string file, where;  // what to change: the object's template and JSON path
    int level = 0;            // the "LVL N" number
    std::string moment;       // when it shows: the line, the wait, the result
    std::vector<std::string> path;  // the explorer's actions from the level's start
    int count = 1;            // moments it showed at
};

struct LookResult {
    std::vector<LookFinding> findings;
    int moments = 0;  // frames laid out and checked
    explore::ExploreResult explored;
    bool Failed() const;
};

// A frame with a new finding, for pictures (`name` is unique per finding).
using ShotFn = std::function<void(const DrawList& list, const std::string& name)>;

// `content` must outlive the call; `probe` may be null (no pixels: texts by
// their boxes and no contrast).
LookResult Look(const Content& content, const LookOptions& options, PixelProbe* probe, const ShotFn& shot = {});

std::string LookReportText(const LookResult& result);
std::string LookReportJson(const LookResult& result);

}  // namespace mw::look
