/*
 * Searches each level depth first over the points where the game waits for the player. RunToRest()
 * plays to the next wait, ending or stall, and Visit() tries each action offered at a new wait and
 * recurses into what follows. When the live game has moved on, Replay() starts a fresh one and
 * repeats the path by its labels. A state key identifies a wait, so paths that meet again are
 * explored once. Longest() and Coverage() then sum up the level, and Explore() hands saved values
 * from level to level.
 */
#include "frontends/tools/explore/Explorer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>     // getenv
#include <filesystem>  // the folder beside the content (error_code free calls only)
#include <map>
#include <memory>
#include <set>

#include "frontends/tools/explore/ActionFinder.h"
#include "frontends/tools/explore/LevelBeats.h"
#include "frontends/tools/explore/StateKey.h"
#include "platform/animation/Animator.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Text.h"
#include "platform/content/FileSource.h"
#include "platform/engine/Template.h"
#include "platform/services/ServicesConfig.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/PoliceDepartment.h"
#include "characters/ExtraCharacter.h"
#include "story/SaveManager.h"
#include "story/ScoreWindow.h"
#include "story/StoryRecords.h"
#include "ui/DialogueBoxUI.h"
#include "ui/FadeWindow.h"
#include "ui/UIManager.h"

namespace mw::explore {
namespace {

using Clock = std::chrono::steady_clock;
// Counts taps made with no line typing and no running timeline in between; RunToRest() gives up
// instead of making the 41st.
constexpr int kMaxTapsWithoutProgress = 40;
constexpr float kOnwardSeconds = 60;  // from a win to the next level, through the hub

Place PlaceOf(const Record* r) { return r ? Place{r->file, r->where} : Place{}; }

// Null when there is no UI, no window, or a window of another type; the type check is what makes
// the cast below valid.
ScoreWindow* ResultWindow() {
    if (!UIManager::instance) return nullptr;
    Window* w = UIManager::instance->scoreWindow.get();
    return w && w->GetType().IsA(ScoreWindow::StaticType()) ? static_cast<ScoreWindow*>(w) : nullptr;
}

// A missing value or one that isn't an int reads as 0, so it compares equal to a saved 0.
int SavedLevel(const StoreValues& v) {
    auto it = v.find(SaveManager::kCurrentLevel);
    if (it == v.end()) return 0;
    const int* n = std::get_if<int>(&it->second);
    return n ? *n : 0;
}

// The type says which fields count: actions and key for a wait, ending for an ending, why for a
// stall. Stall is the default, so RunToRest() sets only the reason before it returns one.
struct Rest {
    enum class Type { Wait, Ending, Stall };
    Type type = Type::Stall;
    std::vector<Action> actions;
    std::string key;
    Ending ending;
    std::string why;  // stalls
};

// Both are negative, so a target of 0 or more is an index into nodes_.
constexpr int kEnded = -1, kStalled = -2;

struct Edge {
    std::string label;
    int to = kEnded;  // a node, kEnded or kStalled
    double seconds = 0;
};

struct Node {
    std::string key;
    std::vector<Edge> edges;
};

// Good for one Run(): the report, the graph and the sets are filled and not cleared, so each level
// needs a new explorer. The content and options are held by reference and must outlive it.
class LevelExplorer {
public:
    LevelExplorer(const Content& content, const ExploreOptions& options, StoreValues start, Clock::time_point deadline,
                  bool hasDeadline)
        : content_(content), options_(options), start_(std::move(start)), deadline_(deadline),
          hasDeadline_(hasDeadline) {}

    LevelReport Run(int number);
    // The saved values the first way on left, for the next level; empty when none.
    const StoreValues& onward() const { return onward_; }
    bool hasOnward() const { return hasOnward_; }

private:
    std::unique_ptr<ExploreGame> NewGame();
    void Retire();
    Rest RunToRest(ExploreGame& g, const std::vector<std::string>& path);
    void Look(ExploreGame& g, const char* kind, std::string what, const std::vector<std::string>& path);
    bool CheckEnding(ExploreGame& g, Ending& out);
    // `history` replays the path (tries that changed nothing included); `shown` is what the report names.
    int Visit(Rest rest, std::vector<std::string> history, std::vector<std::string> shown);
    bool Replay(const std::vector<std::string>& history, Rest& rest);
    void Harvest(const std::vector<std::string>& path);
    bool NormalPlayLine(const std::string& text) const;
    void Onward(ExploreGame& g, bool won, const std::vector<std::string>& path);
    bool OutOfBudget();
    void AddEnding(const Ending& e);
    void AddStall(const std::string& message, const std::vector<std::string>& path);
    void Longest(double firstSeconds);
    void Coverage(const Template* level);

    const Content& content_;
    const ExploreOptions& options_;
    StoreValues start_;
    Clock::time_point deadline_;
    bool hasDeadline_;
    LevelReport report_;

    std::unique_ptr<ExploreGame> live_;
    // How many of the live game's log lines Harvest() has already taken.
    size_t liveLogged_ = 0;
    std::map<std::string, int> index_;
    std::vector<Node> nodes_;
    std::set<const ScriptableLevel*> beats_;
    std::set<std::pair<const ScriptableLevel*, int>> lines_;
    std::set<std::pair<const ScriptableLevel*, int>> taken_;
    // From a message's text to its position in the report's list, so that a repeat finds the entry
    // to count up.
    std::map<std::string, size_t> errorAt_, warningAt_;
    std::set<std::string> stallAt_;
    StoreValues onward_;
    bool hasOnward_ = false;
    double firstSeconds_ = 0;
    // The live game's moments already shown to onMoment.
    std::pair<const ScriptableLevel*, int> lastLine_{nullptr, -1};
    // The live game's line whose offered actions were last tried.
    std::pair<const ScriptableLevel*, int> earlyLine_{nullptr, -1};
    bool loadLooked_ = false;
};

std::unique_ptr<ExploreGame> LevelExplorer::NewGame() {
    // The old game must be destroyed before the new one is built: its destructor clears the
    // process-wide services and would otherwise take them from the new game.
    Retire();
    // Counts each game started, replays included, and is what maxReplays is measured against.
    report_.paths += 1;
    auto g = std::make_unique<ExploreGame>(content_, start_, options_.seed);
    liveLogged_ = 0;
    // A replay has to stop at the same lines as the game it repeats, or the labels in its history
    // would no longer match what is offered.
    lastLine_ = {nullptr, -1};
    earlyLine_ = {nullptr, -1};
    loadLooked_ = false;
    return g;
}

// What the game saw goes into the report before it is thrown away.
void LevelExplorer::Retire() {
    if (!live_) return;
    // The sets hold pointers to records, which Coverage() looks up after the last game is gone, so
    // they have to be the content's and not one game's.
    beats_.insert(live_->beatsReached().begin(), live_->beatsReached().end());
    lines_.insert(live_->linesReached().begin(), live_->linesReached().end());
    live_.reset();
}

bool LevelExplorer::OutOfBudget() {
    // Zero means no limit. With a limit of 3, the third game still carries out its action, and the
    // next check in Visit() stops the search.
    if (options_.maxReplays > 0 && report_.paths >= options_.maxReplays) return true;
    return hasDeadline_ && Clock::now() >= deadline_;
}

void LevelExplorer::Harvest(const std::vector<std::string>& path) {
    if (!live_) return;
    const auto& lines = live_->logged();
    // Goes on where the last call stopped. A fresh game starts from 0 again, so a line logged
    // before the first wait is counted once more for each replay that gets harvested.
    for (; liveLogged_ < lines.size(); ++liveLogged_) {
        const LoggedLine& l = lines[liveLogged_];
        if (l.level == LogLevel::Info) continue;
        // Whatever is neither information nor a true error lands among the warnings, the error
        // lines of normal play included.
        const bool error = l.level == LogLevel::Error && !NormalPlayLine(l.text);
        auto& at = error ? errorAt_ : warningAt_;
        auto& list = error ? report_.errors : report_.warnings;
        auto it = at.find(l.text);
        if (it != at.end()) {
            list[it->second].count += 1;
            continue;
        }
        at.emplace(l.text, list.size());
        Finding f;
        f.message = l.text;
        // A line written before any beat was known is placed at the level itself.
        f.place = l.beat ? PlaceOf(l.beat) : report_.place;
        f.path = path;
        list.push_back(std::move(f));
    }
}

// Two error lines the game writes in normal play, by its design: an item
// leaving the inventory ("Deleting" and its name) and the taser given back.
bool LevelExplorer::NormalPlayLine(const std::string& text) const {
    if (text == "Hey") return true;
    if (text.rfind("Deleting", 0) != 0) return false;
    // "Deleting" has 8 letters, and what follows must equal an item's name exactly. A line that
    // names no known item stays an error.
    const std::string name = text.substr(8);
    for (const auto& [id, r] : content_.records())
        if (const auto* item = RecordCast<ScriptableItem>(r.get()); item && item->itemName == name) return true;
    return false;
}

// Endings are told apart by kind and text, so the path and time kept are those of the first way
// found.
void LevelExplorer::AddEnding(const Ending& e) {
    for (const Ending& had : report_.endings)
        if (had.kind == e.kind && had.text == e.text) return;
    report_.endings.push_back(e);
}

void LevelExplorer::AddStall(const std::string& message, const std::vector<std::string>& path) {
    // One entry per message in a level, wherever else it turns up later.
    if (!stallAt_.insert(message).second) return;
    Finding f;
    f.message = message;
    Level* l = live_ ? live_->level() : nullptr;
    f.place = l && l->currentScriptableLevel ? PlaceOf(l->currentScriptableLevel) : report_.place;
    f.path = path;
    report_.stalls.push_back(std::move(f));
}

// The first test that holds names the ending, so a win that has also changed the saved level is
// reported as won and not as a transition.
bool LevelExplorer::CheckEnding(ExploreGame& g, Ending& out) {
    // The level's end reports itself to analytics as the result window starts to show.
    for (const std::string& e : g.events()) {
        // The events are searched as plain text, so this depends on their exact spelling, with no
        // space after the colon.
        const bool won = e.find("\"kind\":\"level_complete\"") != std::string::npos;
        if (!won && e.find("\"kind\":\"level_fail\"") == std::string::npos) continue;
        out.kind = won ? "won" : "lost";
        Level* l = g.level();
        // The added text keeps this win apart from a plain one in AddEnding().
        if (won && l && l->rootScriptableLevel && l->rootScriptableLevel->goesToPD) out.text = "then the hub";
        return true;
    }
    if (PoliceDepartment* pd = PoliceDepartment::instance.get(); pd && pd->isActiveAndEnabled()) {
        out.kind = "hub";
        return true;
    }
    if (g.levelReplaced()) {
        out.kind = "reloaded";
        return true;
    }
    // Run() wrote the level's own number into start_, so a game of level 3 that now has 4 saved
    // has moved on without a result.
    if (SavedLevel(g.values()) != SavedLevel(start_)) {
        // The transition text shows once its fade begins.
        FadeWindow* fade = UIManager::instance ? UIManager::instance->fadeWindow.get() : nullptr;
        // Steps the game for at most one second; if no text shows by then, the ending is kept with
        // an empty one.
        for (double end = g.time() + 1; g.time() < end; g.Frame())
            if (fade && fade->fadeText && !fade->fadeText->text.empty()) break;
        out.kind = "transition";
        out.text = fade && fade->fadeText ? fade->fadeText->text : "";
        return true;
    }
    return false;
}

void LevelExplorer::Look(ExploreGame& g, const char* kind, std::string what, const std::vector<std::string>& path) {
    if (!options_.onMoment) return;
    Moment m;
    m.kind = kind;
    // The path is lent for the length of the callback only.
    m.what = std::move(what);
    m.path = &path;
    options_.onMoment(g, m);
}

Rest LevelExplorer::RunToRest(ExploreGame& g, const std::vector<std::string>& path) {
    Rest rest;

    // The time limits count from here, so each stretch between two actions gets the full
    // allowance.
    const double t0 = g.time();
    // Negative means that no quiet period is being measured.
    double quietSince = -1;
    std::string lastKey;
    int taps = 0;
    Vec2 neutral;
    // Each pass either returns or steps the game by at least one frame, so game time moves on and
    // the limit below ends the loop.
    for (;;) {
        if (g.time() - t0 > options_.pathSeconds) {
            rest.why = "the level neither waits nor ends for " + std::to_string(static_cast<int>(options_.pathSeconds)) +
                       " s of game time";
            return rest;
        }
        // Asked before the level is looked at, because an ending may already have destroyed it,
        // and that would pass for a level never loaded.
        if (CheckEnding(g, rest.ending)) {
            rest.type = Rest::Type::Ending;
            if (rest.ending.kind == "won" || rest.ending.kind == "lost") Look(g, "ending", rest.ending.kind, path);
            return rest;
        }
        Level* l = g.level();
        if (l && !loadLooked_) {
            loadLooked_ = true;
            Look(g, "load", l->gameObject().name, path);
        }
        if (!l) {
            if (g.time() - t0 > options_.stallSeconds) {
                rest.why = "no level was loaded";
                return rest;
            }
            g.Frame();
            continue;
        }
        Animator* timeline = l->anmtr.get();
        const bool typing = DialogueBoxUI::isTyping;
        const bool held = timeline && timeline->speed <= 0;
        // A normalized time of 1 is the end of the animation, so a finished timeline is neither
        // held nor running and, like a missing one, falls through to the search for actions.
        const bool running = timeline && timeline->speed > 0 && timeline->GetNormalizedTime(0) < 1;
        // Paused tells the two kinds of stop apart: held without it asks for a tap, held with it
        // waits for an event and is dealt with further down.
        if (held && !l->paused) {
            // A wait for a tap: tap where nothing else takes it. A typing
            // line is progress (an event wait lets it finish before going on).
            const std::pair<const ScriptableLevel*, int> line{l->currentScriptableLevel, l->currentDialogue()};
            if (!typing && options_.onMoment && line != lastLine_) {
                lastLine_ = line;
                Look(g, "line", "", path);
            }
            // What a line leaves offered a player may take before reading on:
            // a wait of its own, once per line, with reading on as one way.
            if (!typing && line != earlyLine_) {
                // Marked before the search, so that after "read on" or a try that stays on this
                // line the next call taps on instead of offering the same wait again.
                earlyLine_ = line;
                std::vector<Action> early = FindActions(g);
                std::erase_if(early, [](const Action& a) { return a.kind == Action::Kind::Option; });
                if (!early.empty()) {
                    for (Action& a : early) a.label = "while a line shows: " + a.label;
                    Action readOn;
                    readOn.kind = Action::Kind::ReadOn;
                    readOn.label = "read on";
                    // Placed first, so Visit() follows plain reading with the live game before it
                    // needs a replay.
                    early.insert(early.begin(), readOn);
                    rest.type = Rest::Type::Wait;
                    rest.key = StateKey(g, early) + "|line " + std::to_string(line.second);
                    rest.actions = std::move(early);
                    return rest;
                }
            }
            if (!typing && ++taps > kMaxTapsWithoutProgress) {
                rest.why = "the level waits for a tap, and taps do not move it on";
                return rest;
            }
            NeutralPoint(neutral);
            g.Tap(neutral);
            quietSince = -1;
            continue;
        }
        if (typing || running) {
            // Only a running timeline clears the count; a line being typed does not, though taps
            // during it aren't counted.
            if (running) taps = 0;
            quietSince = -1;
            g.Frame();
            continue;
        }
        std::vector<Action> actions = FindActions(g);
        std::string key = StateKey(g, actions);
        // A change in what is offered restarts the quiet period. With a settle time of 0.5 s, a
        // key first seen at 10.0 and changed at 10.3 gives a wait at 10.8, not at 10.5.
        if (quietSince < 0 || key != lastKey) {
            lastKey = key;
            quietSince = g.time();
        }
        const double quiet = g.time() - quietSince;
        if (!actions.empty() && quiet >= options_.settleSeconds) {
            if (options_.onMoment) {
                std::string offered;
                for (const Action& a : actions) offered += (offered.empty() ? "" : ", ") + a.label;
                Look(g, "wait", offered, path);
                // The callback was handed the game and may have moved it, so actions and key are
                // taken afresh; the old ones could point at objects that are gone.
                actions = FindActions(g);
                key = StateKey(g, actions);
                if (actions.empty()) {
                    quietSince = -1;
                    g.Frame();
                    continue;
                }
            }
            rest.type = Rest::Type::Wait;
            rest.actions = std::move(actions);
            rest.key = std::move(key);
            return rest;
        }
        // With nothing offered the longer patience applies, as an event may still come by itself.
        if (actions.empty() && quiet >= options_.stallSeconds) {
            rest.why = held ? "the level waits for an event, and nothing it could come from is offered"
                            : "the level's timeline stopped, and nothing is offered";
            return rest;
        }
        g.Frame();
    }
}

// Returns false when a label is no longer offered, the game rests in something other than a wait,
// or an action fails. Success only means that all steps were made; the caller still compares the
// key.
bool LevelExplorer::Replay(const std::vector<std::string>& history, Rest& rest) {
    live_ = NewGame();
    std::vector<std::string> done;
    rest = RunToRest(*live_, done);
    for (size_t i = 0; i < history.size(); ++i) {
        // Actions point at objects of the game that offered them, so a step is found again by its
        // label.
        const Action* a = nullptr;
        for (const Action& x : rest.actions)
            if (x.label == history[i]) a = &x;
        std::string why;
        if (rest.type != Rest::Type::Wait || !a || !Perform(*live_, *a, why)) return false;
        done.push_back(history[i]);
        rest = RunToRest(*live_, done);
    }
    return true;
}

// A won level or a transition: play on to where the next level is loaded,
// so that the next level starts with the progress this one left.
void LevelExplorer::Onward(ExploreGame& g, bool won, const std::vector<std::string>& path) {
    // Only the first way on is played through; later wins and transitions leave these values
    // alone.
    if (hasOnward_) return;
    if (won) {
        ScoreWindow* w = ResultWindow();
        Button* next = w ? w->btnNext.get() : nullptr;
        // Gives the button up to 8 s of game time to become usable and, if it is animated, to be
        // shown. When the time runs out the press is still tried, and Perform() decides.
        for (double end = g.time() + 8; g.time() < end; g.Frame()) {
            Animator* a = next ? next->GetComponent<Animator>() : nullptr;
            if (next && next->interactable && (!a || a->GetBool("isShown"))) break;
        }
        Action tap;
        tap.kind = Action::Kind::Tap;
        tap.object = next ? &next->gameObject() : nullptr;
        std::string why;
        if (!next || !Perform(g, tap, why)) {
            AddStall("the result window has no NEXT button to press", path);
            return;
        }
    }
    Vec2 neutral;
    std::string hubLine;
    // The loop ends when another level takes the place of this run's own, which is the sign that
    // progress has been saved and used.
    for (double end = g.time() + kOnwardSeconds; !g.levelReplaced(); g.Frame()) {
        if (g.time() > end) {
            AddStall("after the win the next level is never loaded", path);
            return;
        }
        // The hub's lines are moments to look at too.
        if (PoliceDepartment* pd = PoliceDepartment::instance.get(); pd && pd->isActiveAndEnabled() && options_.onMoment) {
            ExtraCharacter* officer = pd->officer.get();
            DialogueBoxUI* b = officer ? officer->dialogueBalloon.get() : nullptr;
            if (b && !DialogueBoxUI::isTyping && !b->CurrentDialogue().empty() && b->CurrentDialogue() != hubLine) {
                hubLine = b->CurrentDialogue();
                Look(g, "hub", hubLine, path);
            }
        }
        // The hub's waits end by themselves, a tap only speeds them up.
        if (PoliceDepartment* pd = PoliceDepartment::instance.get(); pd && pd->timer < pd->timerGoal && pd->timer > 0.5f) {
            NeutralPoint(neutral);
            g.Tap(neutral);
        }
    }
    // Copied, because the game that owns the values is destroyed by the next NewGame().
    onward_ = g.values();
    hasOnward_ = true;
}

// Expects the live game to stand at the given rest and returns the target for the caller's edge: a
// node, kEnded or kStalled. On return the live game may be anywhere, or be a different one.
int LevelExplorer::Visit(Rest rest, std::vector<std::string> history, std::vector<std::string> shown) {
    Harvest(shown);
    if (rest.type == Rest::Type::Ending) {
        rest.ending.path = shown;
        // Read before Onward() plays further and moves the clock.
        rest.ending.seconds = live_ ? live_->time() : 0;
        AddEnding(rest.ending);
        const std::string& k = rest.ending.kind;
        if ((k == "won" || k == "transition") && live_) {
            Onward(*live_, k == "won", shown);
            // Playing on has added log lines, which belong to the same path.
            Harvest(shown);
        }
        return kEnded;
    }
    if (rest.type == Rest::Type::Stall) {
        AddStall(rest.why, shown);
        return kStalled;
    }
    // A known wait isn't tried again, even if its own actions are still being worked through
    // further up the call stack. This is what ends loops.
    if (auto it = index_.find(rest.key); it != index_.end()) return it->second;
    const int id = static_cast<int>(nodes_.size());
    // Entered before its actions are tried, so a path that leads back here finds it.
    index_.emplace(rest.key, id);
    nodes_.push_back({rest.key, {}});
    report_.states += 1;

    // True while the live game still stands at this wait. The first action needs no replay: three
    // actions that all move on cost two.
    bool liveHere = true;
    bool movedOn = false;
    Rest here = rest;  // the live game's latest look at this wait
    for (size_t i = 0; i < rest.actions.size(); ++i) {
        // Only the label is used from the first look, since its actions may point into a game that
        // no longer exists.
        const std::string label = rest.actions[i].label;
        if (OutOfBudget()) {
            report_.cutShort = true;
            return id;
        }
        if (!liveHere) {
            if (!Replay(history, here) || here.type != Rest::Type::Wait || here.key != rest.key) {
                AddStall("a replay of this path did not come back to the same wait (the game is not deterministic here)",
                         shown);
                return id;
            }
        }
        const Action* action = nullptr;
        for (const Action& a : here.actions)
            if (a.label == label) action = &a;
        if (!action) continue;
        Level* l = live_->level();
        if (action->kind == Action::Kind::Option && l && l->currentScriptableLevel) {
            const int count = static_cast<int>(l->currentScriptableLevel->optionSelections.options.size());
            // Brought into range before it is recorded: with 3 options, -1 counts as 0 and 5
            // counts as 2. Without options nothing is recorded.
            const int choice = action->index < 0 ? 0 : (action->index >= count ? count - 1 : action->index);
            if (count > 0) taken_.insert({l->currentScriptableLevel, choice});
        }
        const double before = live_->time();
        std::string why;
        std::vector<std::string> next = history, nextShown = shown;
        next.push_back(label);
        // Reading on is what every player does: the report names only the choices.
        if (action->kind != Action::Kind::ReadOn) nextShown.push_back(label);
        if (!Perform(*live_, *action, why)) {
            AddStall("the explorer could not carry out \"" + label + "\": " + why, nextShown);
            // A failed action may have been half done, so this game can't serve the next one.
            liveHere = false;
            continue;
        }
        Rest after = RunToRest(*live_, nextShown);
        const double seconds = live_->time() - before;
        if (after.type == Rest::Type::Wait && after.key == rest.key) {
            // Nothing changed: stay here, the path now includes the try.
            Harvest(nextShown);
            // The try stays in the history because it may have changed something the key doesn't
            // show, and replays must go through the same steps. The path shown in the report stays
            // as it was.
            history = std::move(next);
            here = std::move(after);
            nodes_[id].edges.push_back({label, id, seconds});
            continue;
        }
        movedOn = true;
        liveHere = false;
        const int to = Visit(std::move(after), next, nextShown);
        // The recursion may have grown nodes_ and moved its elements, so the node is looked up by
        // index and no reference is held across the call.
        nodes_[id].edges.push_back({label, to, seconds});
    }
    // Reached only when every action had its turn; the early returns for the budget or a failed
    // replay say nothing about the wait itself.
    if (!movedOn) {
        std::string tried;
        for (const Action& a : rest.actions) tried += (tried.empty() ? "" : ", ") + a.label;
        AddStall("the level waits, and none of the offered actions moves it on (tried: " + tried + ")", shown);
    }
    return id;
}

void LevelExplorer::Longest(double firstSeconds) {
    // Longest path without repeating a wait, over the graph of waits.
    std::vector<int> state(nodes_.size(), 0);  // 0 new, 1 on the way, 2 done
    // Negative means that no ending was found from that wait; via holds the index of the best
    // edge.
    std::vector<double> best(nodes_.size(), -1);
    std::vector<int> via(nodes_.size(), -1);
    auto visit = [&](auto&& self, int n) -> void {
        state[n] = 1;
        for (size_t e = 0; e < nodes_[n].edges.size(); ++e) {
            const Edge& edge = nodes_[n].edges[e];
            // Only paths that end count; a stall's wait is the explorer's, not the player's.
            if (edge.to == kStalled) continue;
            double total = edge.seconds;
            if (edge.to >= 0) {
                // Skips waits already on the current path, which includes an edge from a wait to
                // itself.
                if (state[edge.to] == 1) continue;
                if (state[edge.to] == 0) self(self, edge.to);
                if (best[edge.to] < 0) continue;  // no ending from there
                total += best[edge.to];
            }
            // An edge of 10 s to an ending loses to one of 4 s to a wait whose best is 9 s, as
            // that makes 13.
            if (via[n] < 0 || total > best[n]) {
                best[n] = total;
                via[n] = static_cast<int>(e);
            }
        }
        state[n] = 2;
    };
    if (nodes_.empty()) return;
    visit(visit, 0);
    if (best[0] < 0) return;
    // The graph starts at the first wait, so the time played before it is added here.
    report_.longestSeconds = firstSeconds + best[0];
    std::set<int> seen;
    // Follows the best edges until one leads to kEnded, whose negative number stops the loop.
    // These labels come from the edges, so "read on" appears among them.
    for (int n = 0; n >= 0 && via[n] >= 0 && seen.insert(n).second;) {
        const Edge& e = nodes_[n].edges[via[n]];
        report_.longestPath.push_back(e.label);
        n = e.to;
    }
}

// Compares the beats and lines the content holds with those the games reached. Without a level
// template the counts stay as they were.
void LevelExplorer::Coverage(const Template* level) {
    if (!level) return;
    for (const ScriptableLevel* b : LevelBeats(content_, *level)) {
        BeatInfo info{b->id, PlaceOf(b)};
        (beats_.count(b) ? report_.beatsReached : report_.beatsNeverReached).push_back(info);
        for (size_t i = 0; i < b->dialogues.size(); ++i) {
            // Empty entries only keep later lines in their places.
            if (b->dialogues[i].dialogue.empty()) continue;
            report_.linesTotal += 1;
            if (lines_.count({b, static_cast<int>(i)})) {
                report_.linesReached += 1;
                continue;
            }
            report_.linesNeverReached.push_back(
                {b->id, static_cast<int>(i), b->dialogues[i].dialogue, {b->file, b->dialogues[i].where}});
        }
        // A beat never reached is already listed, so its options aren't listed as well.
        if (!beats_.count(b)) continue;
        const auto& opts = b->optionSelections.options;
        for (size_t i = 0; i < opts.size(); ++i)
            if (!taken_.count({b, static_cast<int>(i)}))
                report_.optionsNeverTaken.push_back(
                    {b->id, static_cast<int>(i), opts[i].tag,
                     {b->file, b->where + "/optionSelections/options/" + std::to_string(i)}});
    }
}

LevelReport LevelExplorer::Run(int number) {
    report_.number = number;
    // Replaces any level number in the start values, so the game opens this level and
    // CheckEnding() can tell when the number changes.
    start_[SaveManager::kCurrentLevel] = PrefValue(std::in_place_index<0>, number);
    live_ = NewGame();
    Rest first = RunToRest(*live_, {});
    const Template* level = nullptr;
    if (Level* l = live_->level()) {
        // The template with the level object's name is the fallback; the loader's own list decides
        // when it has entries.
        level = content_.FindTemplate(l->gameObject().name);
        if (LevelManager* m = LevelManager::instance.get(); m && !m->rootLevels.empty()) {
            const int count = static_cast<int>(m->rootLevels.size());
            // Wraps the number into the list, negative ones too, since % keeps the sign: with 5
            // levels, 7 gives 2 and -1 gives 4.
            level = m->rootLevels[((number % count) + count) % count];
        }
    }
    if (level) {
        report_.templateId = level->id;
        // Set before Visit(), because Harvest() and AddStall() fall back on this place.
        report_.place = {level->file, "/root"};
    }
    firstSeconds_ = live_->time();
    Visit(std::move(first), {}, {});
    // Adds what the last game reached to the sets before Coverage() reads them.
    Retire();
    Longest(firstSeconds_);
    // A level that runs straight to its end has no waits and so no graph; the slowest ending then
    // gives the time.
    if (report_.longestPath.empty())
        for (const Ending& e : report_.endings) report_.longestSeconds = std::max(report_.longestSeconds, e.seconds);
    Coverage(level);
    return report_;
}

int TemplateCount(const Content& content) {
    // The level loader of the scene says how many levels one cycle has.
    ExploreGame probe(content, {}, 1);
    LevelManager* m = LevelManager::instance.get();
    return m ? static_cast<int>(m->rootLevels.size()) : 0;
}

}  // namespace

// Losing or a reload doesn't count as a way on.
bool LevelReport::HasWayOn() const {
    for (const Ending& e : endings)
        if (e.kind == "won" || e.kind == "transition" || e.kind == "hub") return true;
    return false;
}

// Warnings and beats, lines or options never reached are reported but don't fail a level.
bool LevelReport::Failed() const { return !stalls.empty() || !errors.empty() || !HasWayOn() || cutShort; }

bool ExploreResult::Failed() const {
    if (cutShort) return true;
    for (const LevelReport& l : levels)
        if (l.Failed()) return true;
    // Having explored nothing is a failure, not an empty success.
    return levels.empty();
}

namespace {

// The service settings as the game finds them (config/ beside the content).
void UseServicesConfig(const Content& content) {
    // Once the variable is set, even to nothing, the settings are left alone here.
    if (std::getenv("MEANWHILE_SERVICES_CONFIG")) return;
    const std::filesystem::path root(content.root());
    // A root of "data/content" gives "data/config/services.json", and a bare "content" gives
    // "config/services.json".
    const std::string path = root.parent_path().empty() ? std::string("config/services.json")
                                                         : (root.parent_path() / "config" / "services.json").generic_string();
    DiskFiles disk;
    ServicesConfig::SetCurrent(ServicesConfig::Load(disk, path));
}

}  // namespace

ExploreResult Explore(const Content& content, const ExploreOptions& options) {
    UseServicesConfig(content);
    ExploreResult result;
    result.content = content.root();
    const auto t0 = Clock::now();
    const bool hasDeadline = options.budgetSeconds > 0;
    // One deadline for all levels together, so levels late in the list may get only a single game
    // before they are cut short. It is ignored when the budget is zero.
    const auto deadline = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.budgetSeconds));
    std::vector<int> levels = options.levels;
    // Without a list, all levels of one cycle are played in order, each with the progress of the
    // one before. Levels named by the caller each start from the given values.
    const bool chained = levels.empty();
    if (chained)
        for (int i = 0, n = TemplateCount(content); i < n; ++i) levels.push_back(i);
    StoreValues start = options.start;
    for (int number : levels) {
        LevelExplorer level(content, options, start, deadline, hasDeadline);
        result.levels.push_back(level.Run(number));
        result.cutShort = result.cutShort || result.levels.back().cutShort;
        // When a level has no way on, the next one begins with the values this one began with.
        if (chained && level.hasOnward()) start = level.onward();
    }
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return result;
}

}  // namespace mw::explore
