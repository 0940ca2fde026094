#pragma once
// What a level script says, once read: its beats, its timeline states with
// their lines, directions and ways on, and the records the directions need.
// The emitter turns it into the records and template the level director runs.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/Value.h"

namespace mw::script {

// "line:column" of the script, the path every emitted node carries.
struct Where {
    int line = 0;
    int column = 0;
    std::string Text() const { return std::to_string(line) + ":" + std::to_string(column); }
};

struct ScriptEvent {
    double time = 0;
    std::string function;
    std::optional<int> intValue;
    std::optional<double> floatValue;
    std::optional<std::string> stringValue;
    std::optional<std::string> objectValue;  // a record id
    Where at;
    std::optional<Where> objectAt;  // the id's own word, for an error about it
};

struct ScriptCurve {  // an object held on or off
    std::string path;
    bool on = true;
    double time = 0;  // from this moment of the state on
    Where at;
};

struct ScriptCondition {
    std::string parameter;
    std::string is;  // "", "equals", "true", "false"
    std::optional<int> value;
};

struct ScriptTransition {
    std::string to;
    std::vector<ScriptCondition> conditions;
    bool atEnd = false;
    bool fromChoice = false;  // made by a choice's option, not written out
    Where at;
};

struct ScriptLine {
    std::string text;
    bool hero = false;
    bool thought = false;
    Where at;
};

struct ScriptState {
    std::string name;
    std::string beat;                   // the beat current while it plays
    std::optional<std::string> after;   // takes its line count from this state's end
    std::vector<std::string> alsoIn;    // beats its lines stand in too
    std::vector<ScriptEvent> events;
    std::vector<ScriptCurve> curves;
    std::vector<ScriptTransition> transitions;
    std::vector<std::pair<int, ScriptLine>> lines;  // index within the state, line
    double time = 0;                    // of the next event
    int lineCount = 0;
    Where at;
};

struct ScriptOption {
    std::string caption;
    std::string picture;
    bool right = true;
    int money = 0;
    std::optional<std::pair<std::string, int>> save;
    std::string to;  // a state
    Where toAt;
    std::vector<ScriptCondition> when;  // written out; else from the choice
    Where at;
};

struct ScriptBeat {
    std::string name;
    std::vector<std::pair<std::string, Value>> fields;
    std::vector<ScriptOption> options;
    std::map<int, ScriptLine> lines;  // by the level's line cursor
    Where at;
};

// A statement of the scene, kept with its words for the scene's emitter.
struct SceneItem {
    std::string kind;               // hero, cast, hint, interactable, minigame, prop, with, set
    std::string name;
    std::vector<std::string> words; // after the name
    std::vector<int> columns;       // of each word
    std::vector<bool> quoted;
    Where at;
};

struct LevelScript {
    std::string file;
    std::string id;          // the level template's id
    std::string prefix;      // of record ids: "l01" for level_01
    std::string title;
    Where at;
    std::deque<ScriptBeat> beats;    // root first (a deque: pointers stay valid as it grows)
    std::deque<ScriptState> states;  // the first plays first
    std::vector<Value> records;      // records the directions need (items in hand, poses)
    std::vector<std::string> flags;  // saved values the timeline branches on
    std::vector<SceneItem> scene;    // who and what the level holds, in order
    std::vector<std::pair<std::string, Value>> levelFields;  // more fields of the Level component
    std::optional<int> background;
    bool sceneInJson = false;        // the level's template is written as JSON

    ScriptBeat* FindBeat(const std::string& name) {
        for (ScriptBeat& b : beats)
            if (b.name == name) return &b;
        return nullptr;
    }
    ScriptState* FindState(const std::string& name) {
        for (ScriptState& s : states)
            if (s.name == name) return &s;
        return nullptr;
    }
    std::string BeatId(const std::string& name) const { return prefix + "/" + name; }
};

}  // namespace mw::script
