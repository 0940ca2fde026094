#pragma once
// A story's figures for its writers: per level and for the whole story, the
// lines, words and characters, the time they hold a player at each text
// speed, the decisions, the endings, and the shortest and longest way
// through. Read from the story scripts, the way writers write them.
#include <array>
#include <string>
#include <vector>

#include "platform/content/FileSource.h"
#include "platform/engine/Error.h"

namespace mw::script {
struct LevelScript;
}

namespace mw::tools {

// The comfort panel's text speeds, slowest first.
inline constexpr int kTextSpeeds = 5;

struct TextFigures {
    int lines = 0;
    int words = 0;
    int characters = 0;
    // Seconds the lines hold a player who reads at kWordsPerMinute while they
    // type, one per text speed (slower, slow, normal, fast, instant).
    std::array<double, kTextSpeeds> seconds{};

    void Add(const TextFigures& o);
};

// From the first state to a win or a way on to the next level.
struct Way {
    bool found = false;
    int lines = 0;
    double seconds = 0;               // at the normal text speed
    std::vector<std::string> states;  // in the order they play
};

struct LevelStats {
    std::string file;
    std::string id;
    std::string title;
    TextFigures text;
    int decisions = 0;
    int wins = 0, losses = 0, nexts = 0;  // states that end the level each way
    Way shortest, longest;
    bool cut = false;  // too many ways to walk them all: the longest is a lower bound
};

struct HubStats {
    std::string file;
    int briefings = 0;
    TextFigures text;
};

struct StoryStats {
    std::vector<LevelStats> levels;  // in the order of their file names
    std::vector<HubStats> hubs;
    TextFigures text;                // every level and hub
    int decisions = 0, endings = 0;
    int shortestLines = 0, longestLines = 0;  // the levels' ways added up
    double shortestSeconds = 0, longestSeconds = 0;
};

inline constexpr double kWordsPerMinute = 230;

// One line's seconds at each text speed.
std::array<double, kTextSpeeds> LineSeconds(const std::string& text);

LevelStats StatsOfLevel(const script::LevelScript& level);

// Every *.story file under `root`/scripts; the first script that does not
// read stops it, with its file and line.
Result<StoryStats> StatsOfStory(const FileSource& files, const std::string& root);

// A table a line per level, then the story's sums.
std::string StatsText(const StoryStats& stats);
std::string StatsJson(const StoryStats& stats);

}  // namespace mw::tools
