/*
 * Turns a parsed level script into one document whose "records" array holds the beats, an animator
 * controller, one animation clip per state and the script's own records. Lines are numbered by a
 * count that runs through the states, so the code first works out at which count each state
 * begins, then places the states' lines into their beats at those numbers, and only then writes
 * records. The writing steps read what the earlier ones stored, both in the emitter's maps and in
 * the level itself, so the order is fixed. The first error ends the work and is returned with its
 * place in the script.
 */
#include "story/script/ScriptEmitter.h"

#include <cmath>
#include <functional>
#include <set>

namespace mw::script {
namespace {

// Added to a state's time to give its clip's length, so a state whose time is 0 still gets a clip
// of length 0.1.
constexpr double kStep = 0.1;

// Keeps four decimals, which drops binary noise from sums: 0.2 + 0.1 is written as 0.3, not
// 0.30000000000000004.
double Round4(double t) { return std::round(t * 10000.0) / 10000.0; }

// Holds the working state for emitting one level. It keeps a reference, so the level must outlive
// it, and it changes that level: lines are added to the beats and the extra records are moved out.
class Emitter {
public:
    explicit Emitter(LevelScript& level) : l_(level) {}

    // Cursors must come before PlaceLines, which adds each state's entry count to its line
    // numbers, and both before Beat, which reads the placed lines. A Status that tests true
    // carries an error.
    Result<std::vector<Value>> Run() {
        if (Status s = Cursors()) return *s;
        if (Status s = PlaceLines()) return *s;
        Value doc = Value::Object("");
        Value records = Value::Array(l_.at.Text());
        for (const ScriptBeat& b : l_.beats) records.Push(Beat(b));
        // The timeline before its clips: a node written on a state's line
        // belongs to the first record holding it, and the timeline names the clips.
        records.Push(Controller());
        for (const ScriptState& s : l_.states) records.Push(Clip(s));
        // Moved, not copied, so the level is not fit to be emitted a second time.
        for (Value& r : l_.records) records.Push(std::move(r));
        doc.Set("records", std::move(records));
        std::vector<Value> out;
        out.push_back(std::move(doc));
        return out;
    }

private:
    Error At(const Where& w, std::string message) const { return Fail(std::move(message), w.Text(), l_.file); }

    // The level counts its lines across beats: a state's first line shows at
    // the count reached when the state begins. That is where the state it
    // came from ended: the one named by `after`, else the first state
    // written that leads to it (the first state begins at 0).
    Status Cursors() {
        for (const ScriptState& s : l_.states) {
            // The first state is told by its address, here and in Entry, so both must be handed
            // elements of l_.states and not copies.
            if (&s == &l_.states.front()) continue;
            if (s.after) continue;
            for (const ScriptState& from : l_.states) {
                bool leads = false;
                for (const ScriptTransition& tr : from.transitions) leads = leads || tr.to == s.name;
                // A state that leads to itself doesn't count as the way in, since its start can't
                // be worked out from its own end.
                if (leads && &from != &s) {
                    cameFrom_[s.name] = from.name;
                    break;
                }
            }
            if (!cameFrom_.count(s.name))
                return At(s.at, "nothing leads to state '" + s.name + "'; add a way on to it (-> " + s.name + ")");
        }
        for (ScriptState& s : l_.states) {
            // A new set for each starting state: it marks the states met on one walk back, and
            // states shared by two walks are no circle.
            std::set<std::string> seen;
            auto e = Entry(s, seen);
            if (!e) return e.error();
            entry_[s.name] = *e;
        }
        return Ok();
    }

    // Walks back from a state to the first one, or to one already worked out, and adds up line
    // counts on the way out. If the first state has 2 lines, the second 3 and a third follows it,
    // they begin at 0, 2 and 5. The first state answers 0 before anything else, so a loop back to
    // it ends there and is no error.
    Result<int> Entry(const ScriptState& s, std::set<std::string>& seen) {
        if (&s == &l_.states.front()) return 0;
        if (auto it = entry_.find(s.name); it != entry_.end()) return it->second;
        // A failed insert means the walk has come back to a state it already passed: with B after
        // C and C after B, starting at B meets B again.
        if (!seen.insert(s.name).second)
            return At(s.at, "the states before '" + s.name + "' lead only in a circle; start the circle from a state "
                                                             "reached another way, or name it with 'after'");
        // The `at` can't miss, because Cursors has already refused a state with neither `after`
        // nor a state leading to it.
        const std::string& from = s.after ? *s.after : cameFrom_.at(s.name);
        const ScriptState& prev = *l_.FindState(from);
        auto e = Entry(prev, seen);
        if (!e) return e;
        return *e + prev.lineCount;
    }

    Status Place(ScriptBeat& beat, int index, const ScriptLine& line) {
        auto [it, fresh] = beat.lines.emplace(index, line);
        if (!fresh && (it->second.text != line.text || it->second.hero != line.hero ||
                       it->second.thought != line.thought))
            return At(line.at, "this line and the line at " + it->second.at.Text() + " both come as line " +
                                   std::to_string(index + 1) + " of beat '" + beat.name +
                                   "'; put one of their states in another beat");
        return Ok();
    }

    Status PlaceLines() {
        for (const ScriptState& s : l_.states) {
            ScriptBeat& beat = *l_.FindBeat(s.beat);
            for (const auto& [i, line] : s.lines)
                if (Status st = Place(beat, entry_[s.name] + i, line)) return st;
        }
        // A second pass, after all states have filled their own beats, so that on a shared number
        // the beat's own line is the one kept and a clash is reported at the line brought in from
        // elsewhere.
        for (const ScriptState& s : l_.states)
            for (const std::string& also : s.alsoIn)
                for (const auto& [i, line] : s.lines)
                    if (Status st = Place(*l_.FindBeat(also), entry_[s.name] + i, line)) return st;
        return Ok();
    }

    Value Beat(const ScriptBeat& b) {
        const Value::Place p = b.at.Text();
        Value r = Value::Object(p);
        r.Set("type", Value::String("ScriptableLevel", p));
        r.Set("id", Value::String(l_.BeatId(b.name), p));
        for (const auto& [key, v] : b.fields) r.Set(key, v);
        if (!b.lines.empty()) {
            Value dialogues = Value::Array(p);
            // The map is ordered, so its last key gives the array's size. With lines only at 3 and
            // 4, n is 5 and places 0 to 2 are padded, which keeps each line's array position equal
            // to the level's count.
            int n = b.lines.rbegin()->first + 1;
            for (int i = 0; i < n; ++i) {
                auto it = b.lines.find(i);
                if (it == b.lines.end()) {
                    Value pad = Value::Object(p);  // a place the level's count passes in another beat
                    pad.Set("dialogue", Value::String("", p));
                    dialogues.Push(std::move(pad));
                    continue;
                }
                const ScriptLine& line = it->second;
                const Value::Place lp = line.at.Text();
                Value d = Value::Object(lp);
                d.Set("dialogue", Value::String(line.text, lp));
                if (line.hero) d.Set("isMainCharacter", Value::Bool(true, lp));
                if (line.thought) d.Set("isThought", Value::Bool(true, lp));
                dialogues.Push(std::move(d));
            }
            r.Set("dialogues", std::move(dialogues));
        }
        if (!b.options.empty()) {
            Value options = Value::Array(p);
            for (const ScriptOption& o : b.options) {
                const Value::Place op = o.at.Text();
                Value v = Value::Object(op);
                v.Set("tag", Value::String(o.caption, op));
                v.Set("icon", Value::String(o.picture, op));
                v.Set("isRight", Value::Bool(o.right, op));
                if (o.money) v.Set("moneyReward", Value::Number(o.money, true, op));
                // An option names a state, but the record wants a beat, so the id written is that
                // of the beat the state belongs to.
                v.Set("nextLevel", Value::String(l_.BeatId(l_.FindState(o.to)->beat), op));
                if (o.save) {
                    v.Set("willSaveData", Value::Bool(true, op));
                    v.Set("saveDataName", Value::String(o.save->first, op));
                    v.Set("savedData", Value::Number(o.save->second, true, op));
                }
                options.Push(std::move(v));
            }
            Value selections = Value::Object(p);
            selections.Set("options", std::move(options));
            r.Set("optionSelections", std::move(selections));
        }
        return r;
    }

    // Used for both the clip record's id and the controller state's reference to it, so the two
    // can't drift apart.
    std::string ClipId(const ScriptState& s) const { return "clip/" + l_.prefix + "/" + s.name; }

    Value Clip(const ScriptState& s) {
        const Value::Place p = s.at.Text();
        Value c = Value::Object(p);
        c.Set("type", Value::String("AnimationClip", p));
        c.Set("id", Value::String(ClipId(s), p));
        c.Set("length", Value::Number(Round4(s.time + kStep), false, p));
        if (!s.curves.empty()) {
            Value curves = Value::Array(p);
            for (const ScriptCurve& cv : s.curves) {
                const Value::Place cp = cv.at.Text();
                Value curve = Value::Object(cp);
                curve.Set("path", Value::String(cv.path, cp));
                curve.Set("property", Value::String("active", cp));
                Value keys = Value::Array(cp);
                auto key = [&](double t, bool on) {
                    Value k = Value::Array(cp);
                    k.Push(Value::Number(t, t == std::floor(t), cp));
                    k.Push(Value::Number(on ? 1 : 0, true, cp));
                    keys.Push(std::move(k));
                };
                // Shown from its moment on, not from the state's start: the
                // state holds the other value until then.
                if (cv.time > 0) key(0, !cv.on);
                key(cv.time, cv.on);
                curve.Set("keys", std::move(keys));
                curves.Push(std::move(curve));
            }
            c.Set("curves", std::move(curves));
        }
        Value events = Value::Array(p);
        // A state in another beat than the one it came from makes its beat
        // current as it begins, whichever outcome led there.
        auto from = cameFrom_.find(s.name);
        // The first state, unless it has `after`, has no state before it and counts as coming from
        // "root", so it gets the event below only when its beat is another one. The conditional
        // yields a temporary string, which the const reference keeps alive.
        const std::string& before = s.after ? l_.FindState(*s.after)->beat
                                    : from != cameFrom_.end() ? l_.FindState(from->second)->beat : std::string("root");
        if (before != s.beat) {
            // At the "state" word: a place of its own, apart from the clip's.
            const Value::Place ep = std::to_string(s.at.line) + ":1";
            Value v = Value::Object(ep);
            v.Set("time", Value::Number(0, true, ep));
            v.Set("function", Value::String("SetScriptableLevel", ep));
            v.Set("object", Value::String(l_.BeatId(s.beat), ep));
            events.Push(std::move(v));
        }
        for (const ScriptEvent& e : s.events) {
            const Value::Place ep = e.at.Text();
            Value v = Value::Object(ep);
            v.Set("time", Value::Number(e.time, e.time == std::floor(e.time), ep));
            v.Set("function", Value::String(e.function, ep));
            if (e.intValue) v.Set("int", Value::Number(*e.intValue, true, ep));
            if (e.floatValue) v.Set("float", Value::Number(*e.floatValue, false, ep));
            if (e.stringValue) v.Set("string", Value::String(*e.stringValue, ep));
            if (e.objectValue) v.Set("object", Value::String(*e.objectValue, e.objectAt ? e.objectAt->Text() : ep));
            events.Push(std::move(v));
        }
        c.Set("events", std::move(events));
        return c;
    }

    // Writes the parameters and a single layer whose states point to their clips by id and to each
    // other by name.
    Value Controller() {
        const Value::Place p = l_.at.Text();
        Value c = Value::Object(p);
        c.Set("type", Value::String("AnimatorController", p));
        c.Set("id", Value::String(l_.prefix + "/timeline", p));
        Value params = Value::Array(p);
        // An empty `def` leaves the "default" key out, which is not the same as writing 0.
        auto param = [&](const char* name, const char* kind, std::optional<int> def) {
            Value v = Value::Object(p);
            v.Set("name", Value::String(name, p));
            v.Set("kind", Value::String(kind, p));
            if (def) v.Set("default", Value::Number(*def, true, p));
            params.Push(std::move(v));
        };
        param("Option", "int", -1);
        param("isRight", "bool", std::nullopt);
        param("Continue", "trigger", std::nullopt);
        param("Finish", "bool", std::nullopt);
        // The level sets these from the saved values when it starts.
        for (const std::string& flag : l_.flags) param(("saved:" + flag).c_str(), "int", -1);
        c.Set("parameters", std::move(params));
        Value states = Value::Array(p);
        for (const ScriptState& s : l_.states) {
            const Value::Place sp = s.at.Text();
            Value st = Value::Object(sp);
            st.Set("name", Value::String(s.name, sp));
            st.Set("clip", Value::String(ClipId(s), sp));
            if (!s.transitions.empty()) {
                Value trs = Value::Array(sp);
                for (const ScriptTransition& tr : s.transitions) {
                    const Value::Place tp = tr.at.Text();
                    Value v = Value::Object(tp);
                    v.Set("to", Value::String(tr.to, tp));
                    if (!tr.conditions.empty()) {
                        Value conds = Value::Array(tp);
                        for (const ScriptCondition& cond : tr.conditions) {
                            Value cv = Value::Object(tp);
                            cv.Set("parameter", Value::String(cond.parameter, tp));
                            if (!cond.is.empty()) cv.Set("is", Value::String(cond.is, tp));
                            if (cond.value) cv.Set("value", Value::Number(*cond.value, true, tp));
                            conds.Push(std::move(cv));
                        }
                        v.Set("conditions", std::move(conds));
                    }
                    if (tr.atEnd) v.Set("exitTime", Value::Number(1, true, tp));
                    trs.Push(std::move(v));
                }
                st.Set("transitions", std::move(trs));
            }
            states.Push(std::move(st));
        }
        Value layer = Value::Object(p);
        layer.Set("name", Value::String("Base", p));
        layer.Set("states", std::move(states));
        // The same first state that Entry counts from 0, so the timeline and the line count start
        // together. The level must have at least one state.
        layer.Set("defaultState", Value::String(l_.states.front().name, p));
        Value layers = Value::Array(p);
        layers.Push(std::move(layer));
        c.Set("layers", std::move(layers));
        return c;
    }

    LevelScript& l_;
    // For a state without `after`, the first other state written that leads to it. The first state
    // has no entry, and Clip relies on that.
    std::map<std::string, std::string> cameFrom_;
    // The line count at which each state begins. Cursors fills it, and Entry reads it back to cut
    // its walks short.
    std::map<std::string, int> entry_;
};

}  // namespace

Result<std::vector<Value>> EmitLevel(LevelScript& level) {
    Emitter e(level);
    return e.Run();
}

}  // namespace mw::script
