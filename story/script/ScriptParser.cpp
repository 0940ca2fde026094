/*
 * Reads the text of one level script into a LevelScript and stops at the first error, reported
 * with its line and column. Run hands the lines from SplitLines to Statement one at a time, which
 * branches on the first word: before the first state, statements declare the cast, beats, named
 * things and scene; after it, they become timed events, curves, lines and transitions of the state
 * being written. Declarations must come before the directions that use them, because events carry
 * the numbers given at declaration. State names are the exception: they are checked after the last
 * line, so a way on may lead to a state written further down. The steps share the result being
 * built, a pointer to the open state with its running clock, and the flags for "&" and for an open
 * choice.
 */
#include "story/script/ScriptParser.h"

#include <cmath>
#include <cstdlib>

#include "story/StoryEnums.h"
#include "story/script/ScriptText.h"

namespace mw::script {
namespace {

constexpr double kStep = 0.1;  // seconds between two directions of a state

// Event times come from adding kStep over and over, which drifts in binary: 0.1 + 0.1 + 0.1 gives
// 0.30000000000000004. Rounding to four decimals writes 0.3. Only the written times are rounded;
// the state's clock itself is not.
double Round4(double t) { return std::round(t * 10000.0) / 10000.0; }

// The names of an enum in table order, used as the candidates for DidYouMean when a name is not
// found.
template <class E>
std::vector<std::string> EnumList() {
    std::vector<std::string> out;
    for (const auto& [name, value] : EnumNames<E>::values) out.push_back(name);
    return out;
}

// Finds a name by exact match, so case counts. An unknown name gives nullopt, and the caller words
// the error because only it knows the token's place.
template <class E>
std::optional<int> EnumValue(std::string_view name) {
    for (const auto& [n, value] : EnumNames<E>::values)
        if (name == n) return value;
    return std::nullopt;
}

// Gaze by the grid's short names (TL .. BR) or the full ones (TOP_LEFT ..).
const std::pair<const char*, int> kGaze[] = {{"TL", 0}, {"TM", 1}, {"TR", 2}, {"CL", 3}, {"CM", 4},
                                             {"CR", 5}, {"BL", 6}, {"BC", 7}, {"BR", 8}};

// One character of the level. The hero flag decides which expression enum a name is looked up in
// and which character number an event carries, so callers test it before they use the extra index.
struct Cast {
    std::string name;
    bool hero = false;
    int extra = 0;  // index among the extras, in order of declaration
};

// Holds the state of one parse. Run moves the result out at the end, so a Parser reads one script
// and is then spent. It keeps a reference to the file name, so that string must outlive it.
class Parser {
public:
    Parser(const std::string& file) : file_(file) {}

    // A Status that tests true holds an error; Ok() is the empty one. So "if (Status s = ...)
    // return *s" passes a failure straight up, here and in the methods below.
    Result<LevelScript> Run(std::string_view text) {
        std::string splitError;
        lines_ = SplitLines(text, splitError);
        if (!splitError.empty()) {
            // The splitter's error is one string holding place and message, cut at the first colon
            // followed by a space. "3:7: some message" gives the place "3:7" and the rest as the
            // message; the colon inside "3:7" has no space after it and is passed over.
            size_t colon = splitError.find(": ");
            return Fail(splitError.substr(colon + 2), splitError.substr(0, colon), file_);
        }
        out_.file = file_;
        if (lines_.empty()) return Fail("the script is empty; it begins with: level ID \"Title\"", "1:1", file_);
        for (const SourceLine& line : lines_) {
            // At and Here take the line number from line_, so it has to be set before the
            // statement is read.
            line_ = &line;
            if (Status s = Statement(line)) return *s;
        }
        if (out_.states.empty()) return Fail("the level has no state; add one with: state Intro", End(), file_);
        // Has to wait until all lines are read, since a transition, an option or an "after" may
        // name a state that is written later.
        if (Status s = CheckTransitions()) return *s;
        return std::move(out_);
    }

private:
    using Tokens = std::vector<Token>;

    // Builds an error at a token of the current line. The message can be made from the token's
    // text, but the place needs line_, so checks that run after the last line call Fail with a
    // stored Where instead.
    Error At(const Token& t, std::string message) const {
        return Fail(std::move(message), std::to_string(line_->number) + ":" + std::to_string(t.column), file_);
    }
    Where Here(const Token& t) const { return {line_->number, t.column}; }
    // The place for an error about the script as a whole: the first column of its last line. Needs
    // at least one line, which Run checks before it can call this.
    std::string End() const { return std::to_string(lines_.back().number) + ":1"; }

    // Checks that a statement has at least n words, counting its keyword, and must come before the
    // later words are indexed. The error points at the last word present, where the missing one
    // would follow.
    Status Need(const Tokens& t, size_t n, const char* form) const {
        if (t.size() >= n) return Ok();
        return At(t.back(), std::string("this needs more: write ") + form);
    }

    // Sends one line to its reader; every line needs at least one token. Dialogue is settled
    // before the keywords below it, so a character named "beat" can still speak. "background",
    // "hint" and "minigame" mean one thing before the first state and another inside one, and
    // state_ being null or not tells them apart.
    Status Statement(const SourceLine& line) {
        const Tokens& t = line.tokens;
        const std::string& word = t[0].text;
        if (out_.id.empty() && word != "level")
            return At(t[0], "a script begins with: level ID \"Title\"");
        if (word == "level") return Level(t);
        // Dialogue: "Name: text" or "Name thinks: text" (split so by SplitLines).
        if (line.dialogue) return Dialogue(t);
        // Before the first state this sets the level's own background, which "start" shows later.
        // Inside a state the same word falls through to Direction and becomes an event at its
        // moment.
        if (word == "background" && !state_) return LevelBackground(t);
        if (word == "state") return State(t);
        if (!state_) {
            // The scene: who and what the level holds, before its first state.
            if (word == "beat") return Beat(t);
            // The argument is evaluated first, so CastMember has registered the name before Keep
            // copies the words. Keep adds nothing if that reading failed. The declarations below
            // work the same way.
            if (word == "hero" || word == "cast") return Keep(t, CastMember(t));
            if (word == "hint") return Keep(t, Declare(t, hints_, "hint"));
            if (word == "interactable") return Keep(t, Declare(t, interactables_, "interactable"));
            if (word == "minigame") return Keep(t, Declare(t, minigames_, "minigame"));
            if (word == "prop") return Keep(t, Need(t, 2, "prop NAME [from TEMPLATE] [at X Y] ..."));
            if (word == "pickup") return Keep(t, Need(t, 3, "pickup NAME item/ITEM [at X Y] ..."));
            if (word == "root-component") return Keep(t, Need(t, 2, "root-component TYPE field=value..."));
            if (word == "with" || word == "set") {
                // Looks at the last scene item kept, and accepts "with" and "set" themselves so
                // that several can follow one prop. Statements that are not kept, such as a beat
                // or a background, leave that item in place and do not break the chain; a hint or
                // a cast member does.
                const std::string before = out_.scene.empty() ? "" : out_.scene.back().kind;
                if (before != "prop" && before != "pickup" && before != "minigame" && before != "with" && before != "set")
                    return At(t[0], "'" + word + "' changes the prop written just before it; write a prop first");
                return Keep(t, Need(t, 2, word == "with" ? "with COMPONENT field=value..." : "set PATH COMPONENT.field=value..."));
            }
            if (word == "level-fields") return Fields(t, 1, out_.levelFields);
            if (word == "scene") {
                if (t.size() != 2 || t[1].text != "json")
                    return At(t[0], "write: scene json (the level's scene is its JSON template)");
                out_.sceneInJson = true;
                return Ok();
            }
        } else if (word == "beat" || word == "hero" || word == "cast" || word == "interactable") {
            // Without this, the scene words would reach Direction and be refused as unknown
            // directions, which would not tell the writer that they are only in the wrong place.
            return At(t[0], "'" + word + "' belongs before the first state, with the rest of the scene");
        }
        if (word == "state") return State(t);
        if (!state_)
            return At(t[0], "'" + word + "' belongs inside a state; begin one with: state NAME" +
                                DidYouMean(word, {"level", "background", "beat", "hero", "cast", "hint",
                                                  "interactable", "minigame", "state"}));
        return Direction(t);
    }

    // Sets the id, whose being non-empty is what Statement takes as proof that the level line was
    // read. It also makes the root beat, so a state without "in BEAT" always has a beat to belong
    // to.
    Status Level(const Tokens& t) {
        if (!out_.id.empty()) return At(t[0], "a second 'level' line; one script holds one level");
        if (Status s = Need(t, 3, "level ID \"Title\"")) return s;
        out_.id = t[1].text;
        out_.title = t[2].text;
        out_.at = Here(t[0]);
        // Record ids of level_01 begin "l01/", as saved progress and analytics know them.
        const std::string& id = out_.id;
        // Only ids of exactly "level_" plus two characters are shortened: "level_01" becomes
        // "l01". "level_100" has nine characters and stays whole, as does any other id.
        if (id.size() == 8 && id.compare(0, 6, "level_") == 0) out_.prefix = "l" + id.substr(6);
        else out_.prefix = id;
        ScriptBeat root;
        root.name = "root";
        root.at = Here(t[0]);
        out_.beats.push_back(std::move(root));
        return Ok();
    }

    // A scene statement that read well is kept, words and all, for the scene.
    Status Keep(const Tokens& t, Status read) {
        if (read) return read;
        SceneItem item;
        item.kind = t[0].text;
        item.at = Here(t[0]);
        size_t from = 1;
        // "with" and "set" have no name of their own, so all their words after the keyword are
        // kept. The other kinds take the second word as the name, which is there because the check
        // passed in as `read` asked for at least two words.
        if (item.kind != "with" && item.kind != "set") {
            item.name = t[1].text;
            from = 2;
        }
        // Three lists kept in step: entry k of each describes the same word. The columns and quote
        // marks are kept so that a later reader of the scene can still place an error and tell
        // "12" from 12.
        for (size_t i = from; i < t.size(); ++i) {
            item.words.push_back(t[i].text);
            item.columns.push_back(t[i].column);
            item.quoted.push_back(t[i].quoted);
        }
        out_.scene.push_back(std::move(item));
        return Ok();
    }

    Status LevelBackground(const Tokens& t) {
        if (Status s = Need(t, 2, "background NAME")) return s;
        auto v = EnumValue<BACKGROUND_TYPES>(t[1].text);
        if (!v) return At(t[1], "no background '" + t[1].text + "'" + DidYouMean(t[1].text, EnumList<BACKGROUND_TYPES>()));
        out_.background = *v;
        return Ok();
    }

    // Reads the value whose text starts in token i. The text is passed separately because it may
    // be only the part after "=". A list can run over several tokens, and i is then left on the
    // last one used, so the caller's loop goes on behind it. The value's path is the script
    // position given in `at`.
    Result<Value> ParseValue(const Tokens& t, size_t& i, std::string text, const Where& at) {
        const std::string path = at.Text();
        // The tokens are joined with a space until one ends in "]": "[a," and "b]" give "[a, b]",
        // the inner text is "a, b" and the items are "a" and "b". As the text starts with "[" and
        // ends with "]", it has at least two characters, so cutting off both ends cannot
        // underflow.
        if (!t[i].quoted && !text.empty() && text[0] == '[') {
            // A list runs to the word that closes it: [a, b] or [a,b].
            std::string joined = text;
            while (joined.back() != ']' && i + 1 < t.size()) joined += " " + t[++i].text;
            if (joined.back() != ']') return At(t[i], "this list is not closed with ]");
            Value list = Value::Array(path);
            std::string inner = joined.substr(1, joined.size() - 2);
            size_t start = 0;
            while (start < inner.size()) {
                size_t comma = inner.find(',', start);
                if (comma == std::string::npos) comma = inner.size();
                std::string item = inner.substr(start, comma - start);
                while (!item.empty() && item.front() == ' ') item.erase(item.begin());
                while (!item.empty() && item.back() == ' ') item.pop_back();
                // Empty items are dropped, so "[a,,b]" and "[a,b,]" both hold two values and "[]"
                // gives an empty list. Items are read as unquoted words, so a number inside a list
                // becomes a number.
                if (!item.empty()) list.Push(Scalar(item, false, path));
                start = comma + 1;
            }
            return list;
        }
        return Scalar(text, t[i].quoted, path);
    }

    // Gives an unquoted word its type: true and false become booleans, a word that strtod consumes
    // to its last character becomes a number, and anything else stays text, so "12px" is a string.
    // Quoting forces a string.
    static Value Scalar(const std::string& text, bool quoted, const std::string& path) {
        if (!quoted) {
            if (text == "true") return Value::Bool(true, path);
            if (text == "false") return Value::Bool(false, path);
            char* end = nullptr;
            double d = std::strtod(text.c_str(), &end);
            // strtod also stops at the end of an empty text, having read nothing, so the empty
            // case has to be ruled out. The second argument marks whole numbers: 12 is one, while
            // 1.5 and 1e3 are not.
            if (!text.empty() && end == text.c_str() + text.size())
                return Value::Number(d, text.find_first_of(".eE") == std::string::npos, path);
        }
        return Value::String(text, path);
    }

    // key=value words from `from` on.
    Status Fields(const Tokens& t, size_t from, std::vector<std::pair<std::string, Value>>& out) {
        // Splits at the first "=", so a value may contain more of them. Pairs are appended in the
        // order written, and a repeated key is kept twice rather than replaced.
        for (size_t i = from; i < t.size(); ++i) {
            size_t eq = t[i].text.find('=');
            if (t[i].quoted || eq == std::string::npos || eq == 0)
                return At(t[i], "expected name=value here, not '" + t[i].text + "'");
            std::string key = t[i].text.substr(0, eq);
            std::string rest = t[i].text.substr(eq + 1);
            // Taken before i can move on, so that the value's place is that of its key even when
            // the value is the next word.
            Where at = Here(t[i]);
            // "name=" with nothing behind it takes the next word as its value. This is how a
            // quoted value gets in: ParseValue then sees that word's quote mark, so "12" stays a
            // string where name=12 is a number.
            if (rest.empty()) {
                if (i + 1 >= t.size()) return At(t[i], "'" + key + "=' has no value");
                ++i;
                rest = t[i].text;
            }
            auto v = ParseValue(t, i, rest, at);
            if (!v) return v.error();
            out.emplace_back(key, std::move(*v));
        }
        return Ok();
    }

    Status Beat(const Tokens& t) {
        if (Status s = Need(t, 2, "beat NAME [field=value ...]")) return s;
        ScriptBeat* b = out_.FindBeat(t[1].text);
        if (!b) {
            ScriptBeat nb;
            nb.name = t[1].text;
            nb.at = Here(t[1]);
            out_.beats.push_back(std::move(nb));
            // The pointer is taken after the push, because growing the vector may move the beats.
            b = &out_.beats.back();
        } else if (b->name != "root" || !b->fields.empty()) {
            return At(t[1], "beat '" + t[1].text + "' is declared twice");
        }
        return Fields(t, 2, b->fields);
    }

    // Extras are numbered from 0 in the order of their cast lines, and the hero takes no number:
    // "cast Guard", "hero Max", "cast Clerk" give Guard 0 and Clerk 1. Events and records carry
    // these numbers, so reordering the cast lines changes them.
    Status CastMember(const Tokens& t) {
        if (Status s = Need(t, 2, t[0].text == "hero" ? "hero NAME" : "cast NAME")) return s;
        if (FindCast(t[1].text)) return At(t[1], "'" + t[1].text + "' is in the cast twice");
        Cast c;
        c.name = t[1].text;
        c.hero = t[0].text == "hero";
        if (c.hero) {
            for (const Cast& other : cast_)
                if (other.hero) return At(t[0], "the level has a hero already: " + other.name);
        } else {
            c.extra = extras_++;
        }
        cast_.push_back(c);
        return Ok();
    }

    // Adds a name to one of the declaration lists. Its position there is the number that Index
    // later puts into events, so the order of declaration matters and a name may stand only once
    // in its list. Different lists may share a name.
    Status Declare(const Tokens& t, std::vector<std::string>& names, const char* what) {
        if (Status s = Need(t, 2, (std::string(what) + " NAME").c_str())) return s;
        for (const std::string& n : names)
            if (n == t[1].text) return At(t[1], std::string(what) + " '" + n + "' is declared twice");
        names.push_back(t[1].text);
        return Ok();
    }

    const Cast* FindCast(const std::string& name) const {
        for (const Cast& c : cast_)
            if (c.name == name) return &c;
        return nullptr;
    }
    std::vector<std::string> CastNames() const {
        std::vector<std::string> out;
        for (const Cast& c : cast_) out.push_back(c.name);
        return out;
    }

    // Opens a state; the directions that follow go to it until the next state line. A beat that
    // was not declared is made here without fields, so beats end up in the order in which they are
    // first named.
    Status State(const Tokens& t) {
        if (Status s = Need(t, 2, "state NAME [in BEAT] [also in BEAT] [after STATE]")) return s;
        if (out_.FindState(t[1].text)) return At(t[1], "state '" + t[1].text + "' is written twice");
        ScriptState s;
        s.name = t[1].text;
        s.beat = "root";
        s.at = Here(t[1]);
        // The options come in pairs of keyword and name. "also in BEAT" has three words, so its
        // branch moves i one further: with "state Win also in finale", i goes from 2 to 3, the
        // name is read at 4, and the loop ends at 5. If the beat's name is missing, the words fall
        // to the error below.
        for (size_t i = 2; i < t.size(); i += 2) {
            if (i + 1 >= t.size()) return At(t[i], "'" + t[i].text + "' needs a name after it");
            if (t[i].text == "in") {
                s.beat = t[i + 1].text;
                if (!out_.FindBeat(s.beat)) {
                    ScriptBeat nb;  // a beat first named by its state
                    nb.name = s.beat;
                    nb.at = Here(t[i + 1]);
                    out_.beats.push_back(std::move(nb));
                }
            } else if (t[i].text == "also" && t[i + 1].text == "in" && i + 2 < t.size()) {
                // An outcome that makes another beat current while this
                // state's lines show: they stand there too.
                ++i;
                s.alsoIn.push_back(t[i + 1].text);
                if (!out_.FindBeat(t[i + 1].text)) {
                    ScriptBeat nb;
                    nb.name = t[i + 1].text;
                    nb.at = Here(t[i + 1]);
                    out_.beats.push_back(std::move(nb));
                }
            } else if (t[i].text == "after") {
                s.after = t[i + 1].text;
                // Kept aside because the named state can only be looked up after the last line.
                // State names are unique, so the name is enough as the key.
                afterAt_[s.name] = Here(t[i + 1]);
            } else {
                return At(t[i], "expected 'in BEAT', 'also in BEAT' or 'after STATE', not '" + t[i].text + "'");
            }
        }
        out_.states.push_back(std::move(s));
        // Points into the vector, and the next push may move its elements. That is why it is set
        // again after each push, and nothing else may add to out_.states while it is in use.
        state_ = &out_.states.back();
        return Ok();
    }

    // --- directions inside a state -------------------------------------------------

    ScriptEvent& Event(const Token& at, const std::string& function) {
        ScriptState& s = *state_;
        if (together_ && !s.events.empty()) s.time -= kStep;
        ScriptEvent e;
        e.time = Round4(s.time);
        e.function = function;
        e.at = Here(at);
        s.time += kStep;
        s.events.push_back(std::move(e));
        return s.events.back();
    }

    // A sound takes no moment of its own: it plays with the direction that
    // follows (with the one before after "&"), so adding one moves nothing.
    ScriptEvent& Instant(const Token& at, const std::string& function) {
        ScriptState& s = *state_;
        ScriptEvent e;
        // Works out the same moment as Event would but leaves the clock alone. With the clock at
        // 0.3, a sound gets 0.3 and so does the direction after it; with "&" the sound gets 0.2.
        e.time = Round4(together_ && !s.events.empty() ? s.time - kStep : s.time);
        e.function = function;
        e.at = Here(at);
        s.events.push_back(std::move(e));
        return s.events.back();
    }

    Status Dialogue(const Tokens& t) {
        const Cast* c = FindCast(t[0].text);
        if (!c) {
            std::string near = NearMiss(t[0].text, CastNames());
            return At(t[0], "no character '" + t[0].text + "' in this level" +
                                (near.empty() ? "; add one with: cast " + t[0].text : "; did you mean '" + near + "'?"));
        }
        if (!state_) return At(t[0], "a line belongs inside a state; begin one with: state NAME");
        ScriptLine line;
        line.text = t.back().text;
        line.hero = c->hero;
        // SplitLines gives a spoken line two tokens, the name and the text, and a thought three,
        // with the word "thinks" between them. This is also why the text is read from the back.
        line.thought = t.size() == 3;
        line.at = Here(t[0]);
        if (line.text.empty()) return At(t.back(), "this line says nothing");
        // Each line is stored under the state's running line count, which is then raised, so lines
        // keep the order in which they are written.
        state_->lines.emplace_back(state_->lineCount++, line);
        Event(t[0], "StartDialogue").intValue = c->hero ? 0 : c->extra;
        // The wait must come one step after the line starts. Left set, the flag would put both
        // events on the same moment.
        together_ = false;
        Event(t.back(), "WaitForInput");  // at the text: a place of its own for later findings
        return Ok();
    }

    // Turns a declared name into its position in the list. The error names the kind of thing and
    // suggests the nearest declared name.
    Result<int> Index(const Token& name, const std::vector<std::string>& names, const char* what) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name.text) return static_cast<int>(i);
        return At(name, std::string("no ") + what + " '" + name.text + "' in this level" + DidYouMean(name.text, names));
    }

    // Looks a name up in enum E and fails at the token with a suggestion. `what` is only used to
    // word the message.
    template <class E>
    Result<int> Named(const Token& t, const char* what) {
        auto v = EnumValue<E>(t.text);
        if (!v) return At(t, std::string("no ") + what + " '" + t.text + "'" + DidYouMean(t.text, EnumList<E>()));
        return *v;
    }

    Result<int> Gaze(const Token& t) {
        for (const auto& [n, v] : kGaze)
            if (t.text == n) return v;
        if (auto v = EnumValue<EyePositions>(t.text)) return *v;
        std::vector<std::string> names;
        for (const auto& [n, v] : kGaze) names.push_back(n);
        return At(t, "no gaze '" + t.text + "'; write one of TL TM TR CL CM CR BL BC BR" + DidYouMean(t.text, names));
    }

    // Takes a whole word as a finite number. Trailing characters are refused, as in "2s", and so
    // are the "inf" and "nan" that strtod would accept.
    Result<double> Number(const Token& t) {
        char* end = nullptr;
        double d = std::strtod(t.text.c_str(), &end);
        if (t.text.empty() || end != t.text.c_str() + t.text.size() || !std::isfinite(d))
            return At(t, "expected a number, not '" + t.text + "'");
        return d;
    }

    Result<bool> OnOff(const Token& t) {
        if (t.text == "on") return true;
        if (t.text == "off") return false;
        return At(t, "expected on or off, not '" + t.text + "'");
    }

    // "OUTFIT [hair H] [beard B]": hair and beard follow the outfit unless named.
    Status Dress(const Tokens& t, size_t from) {
        if (Status s = Need(t, from + 1, "OUTFIT [hair OUTFIT] [beard OUTFIT]")) return s;
        auto outfit = Named<Outfits>(t[from], "outfit");
        if (!outfit) return outfit.error();
        int hair = *outfit, beard = *outfit;
        for (size_t i = from + 1; i < t.size(); i += 2) {
            if (i + 1 >= t.size() || (t[i].text != "hair" && t[i].text != "beard"))
                return At(t[i], "expected 'hair OUTFIT' or 'beard OUTFIT' here");
            auto v = Named<Outfits>(t[i + 1], "outfit");
            if (!v) return v.error();
            (t[i].text == "hair" ? hair : beard) = *v;
        }
        Event(t[0], "SetMainCharacterOutfit").intValue = *outfit;
        // An "&" applies to the outfit alone. Hair and beard then take the next two moments, 0.1
        // seconds apart, instead of all landing on one.
        together_ = false;
        Event(t[0], "SetMainCharacterHair").intValue = hair;
        Event(t[0], "SetMainCharacterBeard").intValue = beard;
        return Ok();
    }

    std::string Lower(std::string s) const {
        // tolower is undefined for negative values, and a plain char may be negative for bytes
        // above 127, hence the cast to unsigned char.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // A record a direction names, made once per level.
    std::string NeedRecord(const std::string& id, Value record) {
        for (const std::string& known : madeRecords_)
            if (known == id) return id;
        out_.records.push_back(std::move(record));
        madeRecords_.push_back(id);
        return id;
    }

    // Short forms for building records. Each value gets a script position as its path, so a
    // problem found in a record can be traced to the words that caused it.
    Value Obj(const Where& at) const { return Value::Object(at.Text()); }
    Value Str(const std::string& s, const Where& at) const { return Value::String(s, at.Text()); }
    Value Int(int v, const Where& at) const { return Value::Number(v, true, at.Text()); }
    Value Bool(bool b, const Where& at) const { return Value::Bool(b, at.Text()); }

    // Turns one direction into events on the open state. It takes its own copy of the tokens so
    // that a leading "&" can be removed; after that the direction's word is always t[0]. The
    // tokens carry their own columns, so error places stay right.
    Status Direction(Tokens t) {
        together_ = false;
        if (t[0].text == "&") {
            if (t.size() == 1) return At(t[0], "'&' starts a direction at the same moment as the one before; write one after it");
            together_ = true;
            t.erase(t.begin());
        }
        // The reference may only be taken after the erase above, which moves the tokens down by
        // one.
        const std::string& w = t[0].text;
        ScriptState& s = *state_;
        if (w == "face" || w == "pose") {
            if (Status st = Need(t, 3, "face NAME EXPRESSION")) return st;
            const Cast* c = FindCast(t[1].text);
            if (!c) return At(t[1], "no character '" + t[1].text + "' in this level" + DidYouMean(t[1].text, CastNames()));
            // The hero and the extras have separate expression enums, so the same word may be
            // valid for one and unknown for the other.
            auto e = c->hero ? Named<Expressions>(t[2], "expression") : Named<Expressions_Extra>(t[2], "expression of an extra");
            if (!e) return e.error();
            if (w == "face") {
                // The event carries two things: intValue says who, with -1 for the hero since the
                // extras start at 0, and floatValue carries the number of the expression.
                ScriptEvent& ev = Event(t[0], "StartCharacterExpresion");
                ev.intValue = c->hero ? -1 : c->extra;
                ev.floatValue = *e;
                return Ok();
            }
            // A pose is the same change through a record, as saved timelines name it.
            Where at = Here(t[0]);
            // The id is made of level prefix, character and expression in lower case: "pose Guard
            // HAPPY" in level_01 gives "l01/guard_happy".
            std::string id = out_.prefix + "/" + Lower(c->name) + "_" + Lower(t[2].text);
            Value r = Obj(at);
            r.Set("type", Str("ScriptableLevelExpression", at));
            r.Set("id", Str(id, at));
            if (c->hero) {
                r.Set("isMainCharacter", Bool(true, at));
                r.Set("expression", Str(t[2].text, Here(t[2])));
            } else {
                r.Set("isMainCharacter", Bool(false, at));
                r.Set("characterId", Int(c->extra, at));
                r.Set("extraExpressions", Str(t[2].text, Here(t[2])));
            }
            Event(t[0], "StartCharacterExpresionScriptable").objectValue = NeedRecord(id, std::move(r));
            return Ok();
        }
        if (w == "look") {
            if (Status st = Need(t, 2, "look GAZE (TL TM TR CL CM CR BL BC BR)")) return st;
            auto g = Gaze(t[1]);
            if (!g) return g.error();
            Event(t[0], "SetMainCharacterEyePosition").intValue = *g;
            return Ok();
        }
        if (w == "start") {
            Event(t[0], "StartLevel");
            // Only StartLevel may share a moment through "&". The background and the outfit follow
            // one step apart; from a clock at 0 that is 0.0 for the start, 0.1 for the background,
            // then 0.2, 0.3 and 0.4 for outfit, hair and beard.
            together_ = false;
            if (!out_.background) return At(t[0], "'start' shows the level's background; name it first with: background NAME");
            Event(t[0], "SetBackground").intValue = *out_.background;
            return t.size() > 1 ? Dress(t, 1) : Ok();
        }
        if (w == "dress") return Dress(t, 1);
        if (w == "outfit" || w == "hair" || w == "beard") {
            if (Status st = Need(t, 2, (w + " OUTFIT").c_str())) return st;
            auto v = Named<Outfits>(t[1], "outfit");
            if (!v) return v.error();
            Event(t[0], w == "outfit" ? "SetMainCharacterOutfit" : w == "hair" ? "SetMainCharacterHair" : "SetMainCharacterBeard")
                .intValue = *v;
            return Ok();
        }
        if (w == "background") {
            auto v = Named<BACKGROUND_TYPES>(t[1], "background");
            if (!v) return v.error();
            Event(t[0], "SetBackground").intValue = *v;
            return Ok();
        }
        if (w == "shake") {
            if (Status st = Need(t, 2, "shake SECONDS")) return st;
            auto d = Number(t[1]);
            if (!d) return d.error();
            Event(t[0], "CameraShake").floatValue = *d;
            return Ok();
        }
        if (w == "show" || w == "hide") {
            if (Status st = Need(t, 2, (w + " PATH").c_str())) return st;
            // These become curve entries, not events. They read the clock without moving it, so
            // all paths on one line change together, at the moment the next direction will get.
            for (size_t i = 1; i < t.size(); ++i)
                s.curves.push_back({t[i].text, w == "show", Round4(s.time), Here(t[i])});
            return Ok();
        }
        if (w == "hint") {
            if (Status st = Need(t, 2, "hint NAME, or hint off [NAME]")) return st;
            if (t[1].text == "off") {
                // "hint off" without a name sends -1, a number no declared hint can have, since
                // they count from 0.
                int index = -1;
                if (t.size() > 2) {
                    auto i = Index(t[2], hints_, "hint");
                    if (!i) return i.error();
                    index = *i;
                }
                Event(t[0], "DeactivateTutorial").intValue = index;
                return Ok();
            }
            auto i = Index(t[1], hints_, "hint");
            if (!i) return i.error();
            Event(t[0], "ActivateTutorial").intValue = *i;
            return Ok();
        }
        if (w == "drag-hint") {
            if (Status st = Need(t, 2, "drag-hint ITEM, or drag-hint off ITEM")) return st;
            // With "off" the item moves from the second word to the third, so the length is
            // checked again before that word is read.
            bool off = t[1].text == "off";
            if (off && t.size() < 3) return At(t[1], "name the item: drag-hint off ITEM");
            auto item = Named<PickableItems>(t[off ? 2 : 1], "item");
            if (!item) return item.error();
            Event(t[0], off ? "DeactivateDragTutorial" : "ActivateDragTutorial").intValue = *item;
            return Ok();
        }
        if (w == "inventory") {
            if (Status st = Need(t, 2, "inventory on|off")) return st;
            auto on = OnOff(t[1]);
            if (!on) return on.error();
            Event(t[0], "ToggleInventory").intValue = *on ? 1 : 0;
            return Ok();
        }
        if (w == "minigame") {
            if (Status st = Need(t, 2, "minigame NAME, or minigame off")) return st;
            if (t[1].text == "off") {
                Event(t[0], "DeactivateMinigames");
                return Ok();
            }
            auto i = Index(t[1], minigames_, "minigame");
            if (!i) return i.error();
            Event(t[0], "ActivateMinigame").intValue = *i;
            return Ok();
        }
        if (w == "interactive") {
            if (Status st = Need(t, 3, "interactive NAME on|off, or interactive all off")) return st;
            auto on = OnOff(t[2]);
            if (!on) return on.error();
            if (t[1].text == "all") {
                Event(t[0], "SetAllInteractiveness").floatValue = *on ? 1.0 : 0.0;
                return Ok();
            }
            auto i = Index(t[1], interactables_, "interactable");
            if (!i) return i.error();
            ScriptEvent& e = Event(t[0], "SetInteractiveness");
            e.intValue = *i;
            e.floatValue = *on ? 1.0 : 0.0;
            return Ok();
        }
        if (w == "hold") {
            if (Status st = Need(t, 2, "hold ITEM [left]")) return st;
            auto item = Named<PickableItems>(t[1], "item");
            if (!item) return item.error();
            bool left = t.size() > 2 && t[2].text == "left";
            if (t.size() > 2 && !left) return At(t[2], "expected 'left' (the right hand is the default)");
            Where at = Here(t[0]);
            std::string id = out_.prefix + "/hand_" + Lower(t[1].text);
            Value r = Obj(at);
            r.Set("type", Str("ScriptableItemToggle", at));
            r.Set("id", Str(id, at));
            r.Set("characterID", Int(-1, at));
            r.Set("handSide", Str(left ? "LEFT" : "RIGHT", at));
            r.Set("item", Str(t[1].text, Here(t[1])));
            r.Set("active", Bool(true, at));
            Event(t[0], "ToggleItemInHand").objectValue = NeedRecord(id, std::move(r));
            return Ok();
        }
        if (w == "put-away") {
            Event(t[0], "TurnOffCharacterItems");
            return Ok();
        }
        if (w == "animate") {
            if (Status st = Need(t, 3, "animate NAME PARAMETER")) return st;
            const Cast* c = FindCast(t[1].text);
            // The hero is refused here because the record names its character by extra index, and
            // the hero has none.
            if (!c || c->hero) return At(t[1], "no extra '" + t[1].text + "' in this level" + DidYouMean(t[1].text, CastNames()));
            Where at = Here(t[0]);
            std::string id = out_.prefix + "/" + Lower(c->name) + "_" + Lower(t[2].text);
            Value r = Obj(at);
            r.Set("type", Str("ScriptableLevelAnimation", at));
            r.Set("id", Str(id, at));
            r.Set("characterId", Int(c->extra, at));
            r.Set("parameter", Str(t[2].text, Here(t[2])));
            r.Set("useTrigger", Bool(true, at));
            Event(t[0], "StartCharacterAnimationScriptable").objectValue = NeedRecord(id, std::move(r));
            return Ok();
        }
        if (w == "wait") {
            if (Status st = Need(t, 2, "wait SECONDS, or wait for event")) return st;
            if (t[1].text == "for") {
                Event(t[0], "WaitForInputEvent");
                return Ok();
            }
            auto d = Number(t[1]);
            if (!d) return d.error();
            // Going back would place later events before earlier ones. A wait adds no event and
            // only moves the clock: at 0.3, "wait 1.5" puts the next direction at 1.8.
            if (*d < 0) return At(t[1], "a wait cannot be negative");
            s.time += *d;
            return Ok();
        }
        if (w == "win" || w == "lose") {
            Event(t[0], "EndAnimation").intValue = w == "win" ? 1 : 0;
            return Ok();
        }
        if (w == "next") {
            if (Status st = Need(t, 2, "next \"text shown before the next level\"")) return st;
            Event(t[0], "LoadNextDirectly").stringValue = t[1].text;
            return Ok();
        }
        if (w == "sound") {
            if (Status st = Need(t, 2, "sound ID (an effect, such as sfx/door)")) return st;
            if (t.size() > 2) return At(t[2], "a sound plays one effect; write one direction for each");
            ScriptEvent& e = Instant(t[0], "PlaySound");
            e.objectValue = t[1].text;
            // The id is not looked up here. Its own place is kept beside that of the direction, so
            // an unknown id can be reported at the word itself.
            e.objectAt = Here(t[1]);
            return Ok();
        }
        if (w == "music") {
            if (Status st = Need(t, 2, "music ID, or music off")) return st;
            if (t.size() > 2) return At(t[2], "write: music ID, or music off");
            if (t[1].text == "off") {
                Instant(t[0], "StopMusic");
                return Ok();
            }
            ScriptEvent& e = Instant(t[0], "PlayMusic");
            e.objectValue = t[1].text;
            e.objectAt = Here(t[1]);
            return Ok();
        }
        if (w == "do") return Do(t);
        if (w == "choose") return Choose(t);
        if (w == "option") return Option(t);
        if (w == "->") return Goto(t);
        return At(t[0], "no direction '" + w + "'" +
                            DidYouMean(w, {"face", "pose", "look", "start", "dress", "outfit", "hair", "beard",
                                           "background", "shake", "show", "hide", "hint", "drag-hint", "inventory",
                                           "minigame", "interactive", "hold", "put-away", "animate", "wait", "win",
                                           "lose", "next", "sound", "music", "do", "choose", "option", "->", "state"}));
    }

    // do FUNCTION [int=N] [float=F] [string="..."] [object=RECORD]: any timeline event.
    Status Do(const Tokens& t) {
        if (Status st = Need(t, 2, "do FUNCTION [int=N] [float=F] [string=\"...\"] [object=ID]")) return st;
        // The event is added before its arguments are read and is then filled in through the
        // reference. That holds because nothing in the loop adds another event, and an error ends
        // the whole parse, so a half-filled event never gets out. The function's name is taken as
        // written.
        ScriptEvent& e = Event(t[0], t[1].text);
        for (size_t i = 2; i < t.size(); ++i) {
            size_t eq = t[i].text.find('=');
            std::string key = eq == std::string::npos ? t[i].text : t[i].text.substr(0, eq);
            std::string value = eq == std::string::npos ? "" : t[i].text.substr(eq + 1);
            // "string=" takes the next word only if it is quoted. An unquoted one is left to be
            // read as a key of its own, unlike in Fields.
            if (value.empty() && i + 1 < t.size() && t[i + 1].quoted) value = t[++i].text;
            if (key == "int") {
                auto n = Number({value, t[i].column});
                if (!n) return n.error();
                // The fraction is cut off, not rounded: int=2.7 gives 2. If a key is written
                // twice, the last one stands.
                e.intValue = static_cast<int>(*n);
            } else if (key == "float") {
                auto n = Number({value, t[i].column});
                if (!n) return n.error();
                e.floatValue = *n;
            } else if (key == "string") {
                e.stringValue = value;
            } else if (key == "object") {
                e.objectValue = value;
            } else {
                return At(t[i], "expected int=, float=, string= or object=, not '" + t[i].text + "'");
            }
        }
        return Ok();
    }

    // choose: the options that follow (option lines) are offered here.
    Status Choose(const Tokens& t) {
        choosing_ = true;
        Event(t[0], "ShowOptionsButtons");
        choice_.clear();
        return Ok();
    }

    // option "Caption" PICTURE right|wrong [money N] [save FLAG=V] -> STATE
    Status Option(const Tokens& t) {
        if (!choosing_) return At(t[0], "an option belongs after 'choose'");
        if (Status st = Need(t, 5, "option \"Caption\" PICTURE right|wrong -> STATE")) return st;
        ScriptOption o;
        o.caption = t[1].text;
        o.picture = t[2].text;
        o.at = Here(t[0]);
        size_t i = 3;
        if (t[i].text == "right" || t[i].text == "wrong") o.right = t[i++].text == "right";
        else return At(t[i], "say whether the option is right or wrong, not '" + t[i].text + "'");
        while (i < t.size() && t[i].text != "->") {
            if (t[i].text == "money" && i + 1 < t.size()) {
                auto n = Number(t[i + 1]);
                if (!n) return n.error();
                o.money = static_cast<int>(*n);
                i += 2;
            } else if (t[i].text == "save" && i + 1 < t.size()) {
                size_t eq = t[i + 1].text.find('=');
                if (eq == std::string::npos || eq == 0) return At(t[i + 1], "write the flag as NAME=VALUE");
                auto n = Number({t[i + 1].text.substr(eq + 1), t[i + 1].column});
                if (!n) return n.error();
                o.save = std::make_pair(t[i + 1].text.substr(0, eq), static_cast<int>(*n));
                i += 2;
            } else {
                return At(t[i], "expected money N, save FLAG=VALUE or -> STATE here, not '" + t[i].text + "'");
            }
        }
        // Covers both ways the line can end too soon: without any "->", where i is the token
        // count, and with "->" as its last word.
        if (i + 1 >= t.size()) return At(t.back(), "say where the option leads: -> STATE");
        o.to = t[i + 1].text;
        o.toAt = Here(t[i + 1]);
        if (i + 2 < t.size()) {
            // The way on written out: -> STATE on continue option N.
            Tokens way(t.begin() + static_cast<long>(i), t.end());
            ScriptTransition tr;
            if (Status st = Way(way, tr)) return st;
            o.when = tr.conditions;
        }
        choice_.push_back(o);
        // The transitions follow the choice: by right and wrong when the
        // options differ so, else by the option's number; one option: on.
        Recount();
        return Ok();
    }

    // Writes the options collected so far to the state's beat and one transition for each to the
    // state. It starts over each time because a new option can change what the earlier ones need.
    // One option only needs Continue; add a second with the other outcome and both test isRight;
    // make both right and they test Option equals 0 and 1.
    void Recount() {
        ScriptState& s = *state_;
        // Never null: State makes the beat if it does not exist yet.
        ScriptBeat& beat = *out_.FindBeat(s.beat);
        // Rewrite this choice's options and transitions as a whole each time one is added.
        beat.options.resize(beat.options.size() - std::min(beat.options.size(), written_));
        s.transitions.resize(s.transitions.size() - std::min(s.transitions.size(), written_));
        bool rights = false, wrongs = false;
        for (const ScriptOption& o : choice_) (o.right ? rights : wrongs) = true;
        for (size_t k = 0; k < choice_.size(); ++k) {
            beat.options.push_back(choice_[k]);
            ScriptTransition tr;
            tr.to = choice_[k].to;
            tr.at = choice_[k].toAt;
            tr.fromChoice = true;
            tr.conditions.push_back({"Continue", "", std::nullopt});
            if (!choice_[k].when.empty()) {
                // Conditions written out on the option replace the generated ones as a whole,
                // including the Continue put in just above.
                tr.conditions = choice_[k].when;
            } else if (choice_.size() > 1) {
                if (rights && wrongs) tr.conditions.push_back({"isRight", choice_[k].right ? "true" : "false", std::nullopt});
                else tr.conditions.push_back({"Option", "equals", static_cast<int>(k)});
            }
            s.transitions.push_back(std::move(tr));
        }
        written_ = choice_.size();
    }

    // -> STATE                      when the state has played
    // -> STATE on continue [option N | right | wrong] [when PARAMETER]
    Status Goto(const Tokens& t) {
        // Closes the choice before this transition is added. With the count still standing, a
        // later option would make Recount cut this transition off as if it were one of its own.
        EndChoice();
        ScriptTransition tr;
        if (Status st = Way(t, tr)) return st;
        state_->transitions.push_back(std::move(tr));
        return Ok();
    }

    // The words from "->" on.
    Status Way(const Tokens& t, ScriptTransition& tr) {
        if (Status st = Need(t, 2, "-> STATE [on continue [option N|right|wrong]]")) return st;
        tr.to = t[1].text;
        tr.at = Here(t[1]);
        size_t i = 2;
        if (i < t.size() && t[i].text == "on") {
            if (i + 1 >= t.size() || t[i + 1].text != "continue") return At(t[i], "write: on continue");
            tr.conditions.push_back({"Continue", "", std::nullopt});
            i += 2;
            if (i < t.size() && t[i].text == "option") {
                if (i + 1 >= t.size()) return At(t[i], "which option? write: option N");
                auto n = Number(t[i + 1]);
                if (!n) return n.error();
                tr.conditions.push_back({"Option", "equals", static_cast<int>(*n)});
                i += 2;
            } else if (i < t.size() && (t[i].text == "right" || t[i].text == "wrong")) {
                tr.conditions.push_back({"isRight", t[i].text == "right" ? "true" : "false", std::nullopt});
                ++i;
            }
        }
        // Noted before "when" can add conditions of its own, since afterwards a non-empty list
        // would no longer tell whether the way on waits for continue.
        bool onContinue = !tr.conditions.empty();
        bool flag = false;
        if (i < t.size() && t[i].text == "when") {
            if (i + 1 >= t.size()) return At(t[i], "when what? write: when FLAG is N");
            const Token& name = t[i + 1];
            i += 2;
            if (i < t.size() && t[i].text == "is") {
                // A saved value, such as the gang chosen two levels ago.
                bool negated = i + 1 < t.size() && t[i + 1].text == "not";
                // The number stands one word after "is", or two with "not": "when gang is not 2"
                // gives the condition "saved:gang", notEquals, 2. The prefix keeps saved values
                // apart from plain parameters.
                size_t at = i + (negated ? 2 : 1);
                if (at >= t.size()) return At(t[i], "is what? write: when " + name.text + " is N");
                auto n = Number(t[at]);
                if (!n) return n.error();
                tr.conditions.push_back({"saved:" + name.text, negated ? "notEquals" : "equals", static_cast<int>(*n)});
                bool known = false;
                // The level lists each saved value it tests once, however many transitions test
                // it.
                for (const std::string& f : out_.flags) known = known || f == name.text;
                if (!known) out_.flags.push_back(name.text);
                flag = true;
                i = at + 1;
            } else {
                tr.conditions.push_back({name.text, "", std::nullopt});
            }
        }
        if (i < t.size()) return At(t[i], "unexpected '" + t[i].text + "' after the way on");
        // A saved value is tested when the state has played, unless the
        // way on waits for the next move on.
        tr.atEnd = tr.conditions.empty() || (flag && !onContinue);
        return Ok();
    }

    // Forgets the choice without touching what is already written: its options and transitions
    // stay in the beat and the state. Options after this need a new "choose".
    void EndChoice() {
        choosing_ = false;
        choice_.clear();
        written_ = 0;
    }

    // Looks up the names that could not be checked while reading. It reports through Fail with the
    // place stored beside each name, because line_ still stands on the script's last line.
    Status CheckTransitions() {
        std::vector<std::string> names;
        for (const ScriptState& s : out_.states) names.push_back(s.name);
        for (ScriptState& s : out_.states) {
            for (const ScriptTransition& tr : s.transitions)
                if (!out_.FindState(tr.to))
                    return Fail("no state '" + tr.to + "' to go on to" + DidYouMean(tr.to, names), tr.at.Text(), file_);
            if (s.after && !out_.FindState(*s.after))
                return Fail("no state '" + *s.after + "'" + DidYouMean(*s.after, names), afterAt_[s.name].Text(), file_);
        }
        // An option leads to its state's beat.
        for (ScriptBeat& b : out_.beats)
            for (ScriptOption& o : b.options)
                if (!out_.FindState(o.to))
                    return Fail("no state '" + o.to + "' for this option" + DidYouMean(o.to, names), o.toAt.Text(), file_);
        return Ok();
    }

    const std::string& file_;
    // Statements are read by reference from here, so the list must not change while Run goes
    // through it.
    std::vector<SourceLine> lines_;
    // The line being read, for the places of errors and stored items.
    const SourceLine* line_ = nullptr;
    LevelScript out_;
    // The state that directions go to. Null until the first state line, which is also how
    // Statement knows that the scene is still being described.
    ScriptState* state_ = nullptr;
    std::vector<Cast> cast_;
    int extras_ = 0;
    // Names in order of declaration; the position of a name is its number in events.
    std::vector<std::string> hints_, interactables_, minigames_;
    // The ids of the records already added to out_.records.
    std::vector<std::string> madeRecords_;
    // True while the current direction follows an "&". Methods that add several events clear it
    // after the first, so that only that one shares the earlier moment.
    bool together_ = false;
    bool choosing_ = false;
    // The options read since the last "choose", kept so that Recount can write them all again.
    std::vector<ScriptOption> choice_;
    // How many options and transitions the last Recount appended, and so how many the next one
    // takes off again.
    size_t written_ = 0;
    std::map<std::string, Where> afterAt_;
};

}  // namespace

// The parser refers to the caller's file name and lives only for this call, so the reference
// cannot outlast the string.
Result<LevelScript> ParseLevelScript(std::string_view text, const std::string& file) {
    Parser p(file);
    return p.Run(text);
}

}  // namespace mw::script
