/*
 * Measures story scripts and prints the figures as a table or as JSON. StatsOfStory reads the
 * scripts in turn: a hub script is only split into lines and counted, while a level script is
 * parsed, turned into a graph of states and walked for its shortest and longest way. Each spoken
 * line goes through FiguresOf, and its figures are added up from line to state, level and story.
 * StatsText and StatsJson then only format the finished StoryStats. The per-speed times all share
 * the index order of kSpeeds.
 */
#include "frontends/tools/stats/StoryStats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "story/script/HubScript.h"
#include "story/script/LevelScript.h"
#include "story/script/ScriptParser.h"
#include "story/script/ScriptText.h"
#include "ui/ComfortSettings.h"

namespace mw::tools {
namespace {

// Index i here is index i of TextFigures::seconds. LineSeconds, SpeedCells and TextJson rely on
// that, and the table's heads follow the same order.
constexpr TextSpeed kSpeeds[kTextSpeeds] = {TextSpeed::Slower, TextSpeed::Slow, TextSpeed::Normal, TextSpeed::Fast,
                                            TextSpeed::Instant};
// The place of TextSpeed::Normal in kSpeeds; it has to move with it if the order changes, because
// the times of ways are read through it.
constexpr int kNormal = 2;
// Ways walked in one level before the walk gives up on the longest.
constexpr int kWayBudget = 200000;

// Counts the bytes that do not continue a UTF-8 character (10xxxxxx), so a two-byte é counts once.
// Table uses it for column widths too.
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// A word is a run of anything but spaces and tabs, so a dash standing alone counts: "well - yes"
// gives 3.
int Words(const std::string& s) {
    int n = 0;
    bool in = false;
    for (unsigned char c : s) {
        const bool space = c == ' ' || c == '\t';
        if (!space && !in) ++n;
        in = !space;
    }
    return n;
}

TextFigures FiguresOf(const std::string& line) {
    TextFigures f;
    f.lines = 1;
    f.words = Words(line);
    f.characters = CodePoints(line);
    f.seconds = LineSeconds(line);
    return f;
}

// The states of a level as a graph: what each holds and where it may go.
struct Node {
    // Points into the level's own states, so the level must outlive the graph.
    const script::ScriptState* state = nullptr;
    TextFigures text;
    std::vector<int> next;
    bool through = false;  // a win, or the way on to the next level
};

class WayWalk {
public:
    explicit WayWalk(const std::vector<Node>& nodes) : nodes_(nodes), on_(nodes.size(), false) {}

    // Starts at node 0, the level's first state. A level without states keeps both ways unfound.
    // The step count is not reset, so each run needs a new WayWalk.
    void Run(LevelStats& out) {
        if (nodes_.empty()) return;
        Visit(0, 0, 0, out);
        out.cut = steps_ >= kWayBudget;
    }

private:
    // Walks depth first through every way that enters no state twice. on_ marks the states of the
    // current way only and is cleared on the way back, so loops end but a state can be reached
    // again by another way: with A to B and C, and both to D, D is entered twice, 5 steps in all.
    // Branches multiply the ways, hence the budget, which counts states entered. Once it is spent,
    // each further call returns at once and the ways found so far stand.
    void Visit(int i, int lines, double seconds, LevelStats& out) {
        if (++steps_ >= kWayBudget) return;
        const Node& n = nodes_[static_cast<size_t>(i)];
        on_[static_cast<size_t>(i)] = true;
        path_.push_back(i);
        lines += n.text.lines;
        seconds += n.text.seconds[kNormal];
        // The walk does not stop here: if the state also has transitions, longer ways through it
        // are tried too.
        if (n.through) {
            Keep(out.shortest, lines, seconds, true);
            Keep(out.longest, lines, seconds, false);
        }
        for (int j : n.next)
            if (!on_[static_cast<size_t>(j)]) Visit(j, lines, seconds, out);
        path_.pop_back();
        on_[static_cast<size_t>(i)] = false;
    }

    // Compares lines first and seconds only when the lines are equal: 10 lines in 30 s is shorter
    // than 11 lines in 20 s. On a full tie the way found first stays. Visit has already pushed the
    // current state, so path_ includes the last one.
    void Keep(Way& way, int lines, double seconds, bool shorter) {
        const bool better = !way.found || (shorter ? std::tie(lines, seconds) < std::tie(way.lines, way.seconds)
                                                   : std::tie(lines, seconds) > std::tie(way.lines, way.seconds));
        if (!better) return;
        way.found = true;
        way.lines = lines;
        way.seconds = seconds;
        way.states.clear();
        for (int k : path_) way.states.push_back(nodes_[static_cast<size_t>(k)].state->name);
    }

    const std::vector<Node>& nodes_;
    std::vector<bool> on_;
    std::vector<int> path_;
    int steps_ = 0;
};

// Counts a hub without building a graph, since it has no ways to walk. The spoken text is taken
// from the last token of a dialogue line.
HubStats StatsOfHub(const std::string& file, const std::string& text) {
    HubStats hub;
    hub.file = file;
    std::string error;
    for (const script::SourceLine& line : script::SplitLines(text, error)) {
        if (!line.tokens.empty() && line.tokens[0].text == "briefing") ++hub.briefings;
        if (line.dialogue && !line.tokens.empty()) hub.text.Add(FiguresOf(line.tokens.back().text));
    }
    return hub;
}

// Picks the form by the rounded value, so 59.7 prints as "1m00s" and not "59.7s", while 59.4 stays
// "59.4s".
std::string Clock(double seconds) {
    const int s = static_cast<int>(std::lround(seconds));
    char b[32];
    if (s >= 60)
        std::snprintf(b, sizeof b, "%dm%02ds", s / 60, s % 60);
    else
        std::snprintf(b, sizeof b, "%.1fs", seconds);
    return b;
}

// Columns padded to their widest cell; numbers to the right.
std::string Table(const std::vector<std::vector<std::string>>& rows) {
    // Two passes: the widths must be known for all rows before the first one is padded. Rows may
    // differ in length.
    std::vector<size_t> width;
    for (const auto& r : rows)
        for (size_t c = 0; c < r.size(); ++c) {
            if (width.size() <= c) width.push_back(0);
            width[c] = std::max(width[c], static_cast<size_t>(CodePoints(r[c])));
        }
    std::string out;
    for (const auto& r : rows) {
        std::string line;
        for (size_t c = 0; c < r.size(); ++c) {
            const std::string pad(width[c] - static_cast<size_t>(CodePoints(r[c])), ' ');
            // A cell that starts with a digit counts as a number, so "12 lines, 40.0s" is set to
            // the right as well. The first column stays on the left whatever it holds.
            const bool number = !r[c].empty() && (std::isdigit(static_cast<unsigned char>(r[c][0])) || r[c] == "-");
            line += (c ? "  " : "") + (number && c ? pad + r[c] : r[c] + pad);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

void SpeedCells(const TextFigures& t, std::vector<std::string>& row) {
    for (int i = 0; i < kTextSpeeds; ++i) row.push_back(Clock(t.seconds[static_cast<size_t>(i)]));
}

std::string Lines(int n) { return std::to_string(n) + (n == 1 ? " line" : " lines"); }

std::string WayText(const Way& w) {
    if (!w.found) return "none";
    return Lines(w.lines) + ", " + Clock(w.seconds);
}

// Seconds are keyed by the speed's name and rounded to tenths: 12.34 becomes 12.3.
nlohmann::json TextJson(const TextFigures& t) {
    nlohmann::json seconds = nlohmann::json::object();
    for (int i = 0; i < kTextSpeeds; ++i)
        seconds[ComfortSettings::Name(kSpeeds[i])] = std::round(t.seconds[static_cast<size_t>(i)] * 10) / 10;
    return {{"lines", t.lines}, {"words", t.words}, {"characters", t.characters}, {"seconds", seconds}};
}

// A way that was not found becomes null, which keeps it apart from a real way of 0 lines.
nlohmann::json WayJson(const Way& w) {
    if (!w.found) return nullptr;
    return {{"lines", w.lines}, {"seconds", std::round(w.seconds * 10) / 10}, {"states", w.states}};
}

}  // namespace

void TextFigures::Add(const TextFigures& o) {
    lines += o.lines;
    words += o.words;
    characters += o.characters;
    for (size_t i = 0; i < seconds.size(); ++i) seconds[i] += o.seconds[i];
}

std::array<double, kTextSpeeds> LineSeconds(const std::string& text) {
    // As the balloon types: a frame to show, the pop-up's 0.25 s, then a step per interval.
    const int n = CodePoints(text);
    // The reader's own pace, the same at each speed: 4 words take 4 * 60 / 230, about 1.04 s.
    const double reading = Words(text) * 60.0 / kWordsPerMinute;
    std::array<double, kTextSpeeds> out{};
    for (int i = 0; i < kTextSpeeds; ++i) {
        double typing = 1.0 / 60 + 0.25;
        if (kSpeeds[i] != TextSpeed::Instant) {
            const int per = ComfortSettings::CharactersPerStep(kSpeeds[i]);
            // Integer division rounds the steps up, so a last partial step still costs a whole
            // interval: 11 characters at 3 a step make 4 steps. CharactersPerStep must not be 0
            // for these speeds.
            typing += (n + per - 1) / per * 0.01 * ComfortSettings::IntervalScale(kSpeeds[i]);
        }
        // Reading and typing overlap, so the slower one decides. At Instant typing is about 0.27
        // s, and the 4-word line still holds the player 1.04 s.
        out[static_cast<size_t>(i)] = std::max(typing, reading);
    }
    return out;
}

LevelStats StatsOfLevel(const script::LevelScript& level) {
    LevelStats out;
    out.file = level.file;
    out.id = level.id;
    out.title = level.title;
    std::vector<Node> nodes;
    std::map<std::string, int> index;
    for (const script::ScriptState& s : level.states) {
        // A state's index is its place in nodes, taken before the push. If a name occurs twice,
        // the later state gets the transitions.
        index[s.name] = static_cast<int>(nodes.size());
        Node n;
        n.state = &s;
        for (const auto& [at, line] : s.lines) n.text.Add(FiguresOf(line.text));
        bool choice = false, win = false, lose = false, next = false;
        for (const script::ScriptTransition& t : s.transitions) choice |= t.fromChoice;
        for (const script::ScriptEvent& e : s.events) {
            // Only the value 1 is a win; any other value, or none, is a loss.
            if (e.function == "EndAnimation") (e.intValue.value_or(0) == 1 ? win : lose) = true;
            if (e.function == "LoadNextDirectly") next = true;
        }
        // Adds at most one per state: a state with three choices is one decision. Likewise, a
        // state with both a win and a loss counts once in each.
        out.decisions += choice;
        out.wins += win;
        out.losses += lose;
        out.nexts += next;
        n.through = win || next;
        out.text.Add(n.text);
        nodes.push_back(std::move(n));
    }
    // Needs a second pass, because a transition may name a state further down the script. Targets
    // the level does not have are left out, and several transitions to one state make one edge, so
    // the walk does not repeat the same way.
    for (Node& n : nodes) {
        std::set<int> seen;
        for (const script::ScriptTransition& t : n.state->transitions) {
            auto it = index.find(t.to);
            if (it != index.end() && seen.insert(it->second).second) n.next.push_back(it->second);
        }
    }
    WayWalk(nodes).Run(out);
    return out;
}

Result<StoryStats> StatsOfStory(const FileSource& files, const std::string& root) {
    auto list = files.List(root + "/scripts", ".story");
    if (!list) return list.error();
    StoryStats story;
    for (const std::string& file : *list) {
        auto text = files.Read(file);
        if (!text) return text.error();
        // Tested before parsing, because a hub does not go through the level parser. It adds to
        // the story's text but not to its decisions, endings or ways.
        if (script::IsHubScript(*text)) {
            story.hubs.push_back(StatsOfHub(file, *text));
            story.text.Add(story.hubs.back().text);
            continue;
        }
        auto level = script::ParseLevelScript(*text, file);
        if (!level) return level.error();
        LevelStats s = StatsOfLevel(*level);
        story.text.Add(s.text);
        story.decisions += s.decisions;
        story.endings += s.wins + s.losses + s.nexts;
        // A level with no way found adds 0 here, so the story's sums cover only the levels that
        // have one.
        story.shortestLines += s.shortest.lines;
        story.longestLines += s.longest.lines;
        story.shortestSeconds += s.shortest.seconds;
        story.longestSeconds += s.longest.seconds;
        // Moved last, since the sums above still read s.
        story.levels.push_back(std::move(s));
    }
    return story;
}

std::string StatsText(const StoryStats& stats) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> head = {"level", "lines", "words", "decisions", "endings", "shortest way", "longest way"};
    for (TextSpeed speed : kSpeeds) head.push_back(ComfortSettings::Name(speed));
    rows.push_back(head);
    for (const LevelStats& l : stats.levels) {
        std::string endings = std::to_string(l.wins) + " win, " + std::to_string(l.losses) + " lose";
        if (l.nexts) endings += ", " + std::to_string(l.nexts) + " next";
        std::vector<std::string> row = {l.id, std::to_string(l.text.lines), std::to_string(l.text.words),
                                        std::to_string(l.decisions), endings, WayText(l.shortest),
                                        WayText(l.longest) + (l.cut ? " (cut short)" : "")};
        // Adds the five speed cells last, in the order of the heads pushed from kSpeeds.
        SpeedCells(l.text, row);
        rows.push_back(row);
    }
    for (const HubStats& h : stats.hubs) {
        // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole name is kept.
        // The next line relies on the .story ending that StatsOfStory lists by:
        // "scripts/town.story" becomes "town".
        std::string name = h.file.substr(h.file.find_last_of('/') + 1);
        name = name.substr(0, name.size() - std::string(".story").size());
        std::vector<std::string> row = {name, std::to_string(h.text.lines), std::to_string(h.text.words), "-",
                                        std::to_string(h.briefings) + " briefings", "-", "-"};
        SpeedCells(h.text, row);
        rows.push_back(row);
    }
    std::vector<std::string> row = {"story", std::to_string(stats.text.lines), std::to_string(stats.text.words),
                                    std::to_string(stats.decisions), std::to_string(stats.endings),
                                    Lines(stats.shortestLines) + ", " + Clock(stats.shortestSeconds),
                                    Lines(stats.longestLines) + ", " + Clock(stats.longestSeconds)};
    SpeedCells(stats.text, row);
    rows.push_back(row);
    char note[256];
    std::snprintf(note, sizeof note,
                  "Reading time at each text speed (the last five columns): a reader of %.0f words a minute, who "
                  "reads as a line types.\nA way runs from a level's first state to a win or its way on; its time "
                  "is at the normal speed.\n",
                  kWordsPerMinute);
    return Table(rows) + note;
}

std::string StatsJson(const StoryStats& stats) {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelStats& l : stats.levels)
        levels.push_back({{"file", l.file},
                          {"id", l.id},
                          {"title", l.title},
                          {"text", TextJson(l.text)},
                          {"decisions", l.decisions},
                          {"endings", {{"win", l.wins}, {"lose", l.losses}, {"next", l.nexts}}},
                          {"shortest", WayJson(l.shortest)},
                          {"longest", WayJson(l.longest)},
                          {"cut", l.cut}});
    nlohmann::json hubs = nlohmann::json::array();
    for (const HubStats& h : stats.hubs)
        hubs.push_back({{"file", h.file}, {"briefings", h.briefings}, {"text", TextJson(h.text)}});
    // The story's ways are plain sums with no list of states, so they are written here and not
    // through WayJson.
    nlohmann::json story = {{"text", TextJson(stats.text)},
                            {"decisions", stats.decisions},
                            {"endings", stats.endings},
                            {"shortest", {{"lines", stats.shortestLines}, {"seconds", std::round(stats.shortestSeconds * 10) / 10}}},
                            {"longest", {{"lines", stats.longestLines}, {"seconds", std::round(stats.longestSeconds * 10) / 10}}}};
    return nlohmann::json({{"levels", levels}, {"hubs", hubs}, {"story", story}}).dump(2) + "\n";
}

}  // namespace mw::tools
