#pragma once
// The funnel of an analytics events file (one JSON object a line, as
// EventFile writes them): per level how often it was started, completed,
// failed and retried (started again after a fail), and per decision how often
// each choice was taken. Decision events are the custom events named
// LEVEL_DECISION_CHOICE ("005_2_Run"). Bad lines are skipped and reported with
// their line; a last line without its newline that does not read is taken as
// cut off (the game stopped while writing it).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FileSource.h"
#include "platform/engine/Error.h"

namespace mw::tools {

struct LevelCounts {
    int starts = 0, completes = 0, fails = 0, retries = 0;
};

struct DecisionCounts {
    int level = 0;
    int decision = 0;                  // the level's decision counter
    std::map<std::string, int> taken;  // choice → times
};

struct Funnel {
    std::string file;
    int lines = 0;    // lines with anything on them
    int events = 0;   // lines counted
    int skipped = 0;  // bad lines left out
    int cutOff = 0;   // 1 when the last line was cut off (also left out)
    std::vector<Error> problems;         // one per line left out
    std::map<int, LevelCounts> levels;   // by level number
    std::map<std::string, DecisionCounts> decisions;  // by "LEVEL_DECISION"
    std::map<std::string, int> others;   // other events by kind
};

Funnel BuildFunnel(std::string_view text, const std::string& file);
// Fails when the file cannot be read or holds more than
// limits::kEventsFileBytes (from disk it is never read whole first, nor is
// /dev/zero read for ever).
Result<Funnel> ReadFunnel(const FileSource& files, const std::string& path);
Result<Funnel> ReadFunnel(const DiskFiles& files, const std::string& path);

// Decisions in play order: by level, then decision number.
std::vector<const DecisionCounts*> DecisionsInOrder(const Funnel& f);

std::string FunnelTable(const Funnel& f);
std::string FunnelJson(const Funnel& f);

}  // namespace mw::tools
