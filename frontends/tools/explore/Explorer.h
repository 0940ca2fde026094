#pragma once
// Plays each level headlessly and explores it branch by branch: wherever the
// level waits for the player it tries every action the scene offers then,
// replaying deterministically from the level's start with the choices made
// so far, and reports what was reached, what was not, and where it stalls.
// docs/tools/explore.md explains the rules (waits, stalls, states, budget).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontends/tools/explore/ExploreGame.h"
#include "platform/content/Content.h"

namespace mw::explore {

// A moment a player can stop and look at: the kind ("load", "line",
// "wait", "ending"), what it is (the line, the actions offered, the ending),
// and the actions that lead there from the level's start.
struct Moment {
    std::string kind;
    std::string what;
    const std::vector<std::string>* path = nullptr;
};

struct ExploreOptions {
    // Saved level numbers (the "LVL N" badge; the first level is 0). Empty:
    // every level template in story order, each started with the progress
    // that the first way on out of the one before left.
    std::vector<int> levels;
    StoreValues start;          // the given store's values; empty: a fresh install
    double budgetSeconds = 0;   // wall clock for the whole run; 0: no limit
    int maxReplays = 0;         // per level; 0: no limit
    uint64_t seed = 1;
    float settleSeconds = 0.3f;  // quiet this long with something offered: a wait for the player
    float stallSeconds = 5;      // quiet this long with nothing offered: a stall
    float pathSeconds = 600;     // a path longer than this in game time runs on for ever
    // Called at every moment; it may play frames on (the same ones in every
    // replay, so paths still replay to the same waits).
    std::function<void(ExploreGame&, const Moment&)> onMoment;
};

// A place in the content: a file and a JSON path in it (either may be empty).
struct Place {
    std::string file;
    std::string where;
};

struct Finding {
    std::string message;
    Place place;
    std::vector<std::string> path;  // the actions that lead there from the level's start
    int count = 1;                  // log lines: how often
};

struct Ending {
    std::string kind;  // "won", "lost", "transition", "hub", "reloaded"
    std::string text;  // the transition text; for "won", "then the hub" when it leads there
    double seconds = 0;
    std::vector<std::string> path;
};

struct BeatInfo {
    std::string id;
    Place place;
};

struct LineInfo {
    std::string beat;
    int index = 0;
    std::string text;
    Place place;
};

struct OptionInfo {
    std::string beat;
    int index = 0;
    std::string tag;
    Place place;
};

struct LevelReport {
    int number = 0;
    std::string templateId;
    Place place;
    std::vector<Ending> endings;  // one per kind and text, the first path found
    std::vector<BeatInfo> beatsReached, beatsNeverReached;
    int linesTotal = 0, linesReached = 0;
    std::vector<LineInfo> linesNeverReached;
    std::vector<OptionInfo> optionsNeverTaken;
    std::vector<Finding> stalls;
    std::vector<Finding> errors;
    std::vector<Finding> warnings;
    double longestSeconds = 0;
    std::vector<std::string> longestPath;
    int paths = 0;   // games played for this level (the first and every replay)
    int states = 0;  // distinct waits found
    bool cutShort = false;  // the budget ended the search before it was done

    // A won result, a transition text or the hub: a way on.
    bool HasWayOn() const;
    bool Failed() const;
};

struct ExploreResult {
    std::string content;
    std::vector<LevelReport> levels;
    double wallSeconds = 0;
    bool cutShort = false;
    bool Failed() const;
};

// `content` must outlive the call. A level number the content cannot load
// gives a report with a stall saying so.
ExploreResult Explore(const Content& content, const ExploreOptions& options);

}  // namespace mw::explore
