/*
 * Gathers the content's translatable strings into one list. CollectStrings reads the scripts,
 * sending level scripts through Level at once and hub scripts through Hub afterwards, then walks
 * the JSON files and finally adds the fixed texts. All four routes end in Collector::Add, which
 * makes the id and folds repeats together. The list's order is therefore the order of these steps,
 * and the first file that cannot be read or parsed ends the run with its error.
 */
#include "frontends/tools/strings/StoryStrings.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "story/script/HubScript.h"
#include "story/script/LevelScript.h"
#include "story/script/ScriptParser.h"
#include "story/script/ScriptText.h"
#include "ui/ShownTexts.h"

namespace mw::tools {
namespace {

using Json = nlohmann::ordered_json;

// Symbols alone ("≡", ">") read the same in every language.
bool HasLetters(const std::string& s) {
    // Goes byte by byte; the bytes of a symbol such as "≡" are all above 0x7F, and isalpha refuses
    // those in the C locale.
    for (unsigned char c : s)
        if (std::isalpha(c)) return true;
    return false;
}

class Collector {
public:
    // The slash keeps a root of "content" from matching a neighbour such as "content2/a.json".
    explicit Collector(const std::string& root) : root_(root + "/") {}
    std::vector<StoryString> list;

    // `source` is the text shown to the translator, `hashed` what the id is made from; they differ
    // for dialogue, where the speaker is hashed too.
    void Add(const std::string& scope, const std::string& kind, const std::string& source, std::string_view hashed,
             const std::string& file, int line, std::string place, std::vector<std::string> comments) {
        if (!HasLetters(source)) return;
        // Places read the same wherever the content folder lies.
        if (place.compare(0, root_.size(), root_) == 0) place = "content/" + place.substr(root_.size());
        const std::string id = StringId(scope, kind, hashed);
        auto it = byId_.find(id);
        // The first occurrence keeps its comments, file and line; later ones add just their place.
        if (it != byId_.end()) {  // the same words again: one translation serves both
            list[it->second].places.push_back(std::move(place));
            return;
        }
        // An index and not a pointer, since the list moves its elements as it grows. It is taken
        // before the push, when size() is the new element's position.
        byId_[id] = list.size();
        list.push_back({id, scope, kind, source, {std::move(place)}, std::move(comments), file, line});
    }

private:
    std::string root_;
    std::map<std::string, size_t> byId_;
};

// Element k is line k + 1 of the file. Text ending in a newline gives a last empty element, and a
// carriage return stays on its line until WritersComment strips it.
std::vector<std::string> RawLines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(start, end - start));
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

// The writer's comment: a "#" line directly above statement `line` (from 1).
void WritersComment(const std::vector<std::string>& raw, int line, std::vector<std::string>& comments) {
    if (line < 2 || static_cast<size_t>(line - 2) >= raw.size()) return;
    std::string s = raw[static_cast<size_t>(line - 2)];
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos || s[i] != '#') return;
    s = s.substr(i + 1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '#')) s.erase(s.begin());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    if (!s.empty()) comments.push_back("Writer: " + s);
}

// ", beat B, state S" of the state a statement stands in.
std::string StateAt(const script::LevelScript& level, int line) {
    const script::ScriptState* in = nullptr;
    for (const script::ScriptState& s : level.states)
        if (s.at.line <= line && (!in || s.at.line > in->at.line)) in = &s;
    if (!in) return "";
    return (in->beat.empty() ? "" : ", beat " + in->beat) + ", state " + in->name;
}

std::string Place(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// Takes the text through two readings: the parsed script gives beats, states and options for the
// comments, and the split lines give the words in script order. Hints alone come from the parsed
// scene. A script that does not parse adds nothing and returns its error.
Status Level(const std::string& file, const std::string& text, Collector& out) {
    auto parsed = script::ParseLevelScript(text, file);
    if (!parsed) return parsed.error();
    const script::LevelScript& level = *parsed;
    const std::vector<std::string> raw = RawLines(text);
    const std::string where = "Level " + level.id + " \"" + level.title + "\"";
    std::string error;
    // Hints first: the scene is written above the timeline.
    for (const script::SceneItem& item : level.scene) {
        if (item.kind != "hint" || item.words.size() < 2 || item.words[0] != "tap" || !item.quoted[1]) continue;
        std::vector<std::string> c;
        WritersComment(raw, item.at.line, c);
        c.push_back("A hint on screen: what to do next. " + where);
        out.Add(level.id, "hint", item.words[1], item.words[1], file, item.at.line, Place(file, item.at.line), c);
    }
    // Keyed by line number so that a split line can find its option and the beat around it. The
    // pointers lead into `level` and hold as long as this function runs.
    std::map<int, std::pair<const script::ScriptBeat*, const script::ScriptOption*>> options;
    for (const script::ScriptBeat& b : level.beats)
        for (const script::ScriptOption& o : b.options) options[o.at.line] = {&b, &o};
    for (const script::SourceLine& line : script::SplitLines(text, error)) {
        std::vector<std::string> c;
        if (line.dialogue && line.tokens.size() >= 2) {
            const std::string& speaker = line.tokens[0].text;
            const std::string& words = line.tokens.back().text;
            // The middle token of three marks a thought; the speaker is the first token and the
            // words are the last, with or without it.
            const bool thought = line.tokens.size() == 3;
            WritersComment(raw, line.number, c);
            c.push_back("Speaker: " + speaker + (thought ? " (thinking)" : ""));
            c.push_back(where + StateAt(level, line.number));
            // The speaker is part of the hash, so the same words from two people get two ids and
            // can be translated differently. The 0x1F between them keeps "AB" + "C" apart from "A"
            // + "BC".
            out.Add(level.id, "line", words, speaker + '\x1F' + words, file, line.number, Place(file, line.number), c);
            continue;
        }
        if (!line.tokens.empty() && line.tokens[0].text == "next" && line.tokens.size() >= 2 && line.tokens[1].quoted) {
            const std::string& words = line.tokens[1].text;
            WritersComment(raw, line.number, c);
            c.push_back("A transition card between scenes. " + where + StateAt(level, line.number));
            out.Add(level.id, "next", words, words, file, line.number, Place(file, line.number), c);
            continue;
        }
        // One statement can carry several text= values, and each is added as a label of its own.
        if (!line.tokens.empty() && line.tokens[0].text == "with" && line.tokens.size() >= 3 && line.tokens[1].text == "Text") {
            for (size_t i = 0; i < line.tokens.size(); ++i)
                if (line.tokens[i].text.rfind("text=", 0) == 0) {
                    // text="two words" reads as the name, then the quoted words
                    std::string words = line.tokens[i].text.substr(5);
                    // The ++i steps over the quoted token, which has now been used up as the
                    // value.
                    if (words.empty() && i + 1 < line.tokens.size() && line.tokens[i + 1].quoted) words = line.tokens[++i].text;
                    // Quotes that came along inside the token itself are taken off, so the id is
                    // the same for both spellings.
                    if (words.size() >= 2 && words.front() == '"' && words.back() == '"') words = words.substr(1, words.size() - 2);
                    WritersComment(raw, line.number, c);
                    c.push_back("Text written on something in the scene. " + where);
                    out.Add(level.id, "label", words, words, file, line.number, Place(file, line.number), c);
                }
            continue;
        }
        auto o = options.find(line.number);
        // Lines that are neither dialogue, card, label nor option end here, as do options without
        // a caption.
        if (o == options.end() || o->second.second->caption.empty()) continue;
        WritersComment(raw, line.number, c);
        c.push_back("A choice's option, on a button. " + where + ", beat " + o->second.first->name);
        const std::string& caption = o->second.second->caption;
        out.Add(level.id, "option", caption, caption, file, line.number, Place(file, line.number), c);
    }
    return Ok();
}

void Hub(const std::string& file, const std::string& text, Collector& out) {
    const std::vector<std::string> raw = RawLines(text);
    std::string error, briefing;
    for (const script::SourceLine& line : script::SplitLines(text, error)) {
        // The name holds for the lines below it until the next briefing statement; lines before
        // the first one get no briefing in their comment.
        if (!line.dialogue && line.tokens.size() >= 2 && line.tokens[0].text == "briefing") briefing = line.tokens[1].text;
        if (!line.dialogue || line.tokens.size() < 2) continue;
        const std::string& speaker = line.tokens[0].text;
        const std::string& words = line.tokens.back().text;
        std::vector<std::string> c;
        WritersComment(raw, line.number, c);
        c.push_back("Speaker: " + speaker + (line.tokens.size() == 3 ? " (thinking)" : ""));
        c.push_back("Between levels" + (briefing.empty() ? std::string() : ", briefing " + briefing));
        // Hub scripts share the one scope "hub", so the same speaker saying the same words in two
        // of them makes one entry with two places.
        out.Add("hub", "line", words, speaker + '\x1F' + words, file, line.number, Place(file, line.number), c);
    }
}

// Escapes a key for a JSON Pointer: "a/b~c" becomes "a~1b~0c". Working character by character
// keeps the "~" of a fresh "~1" from being escaped again.
std::string PointerPart(const std::string& key) {
    std::string out;
    for (char ch : key) out += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
    return out;
}

// Fields of components that hold words a player reads or hears.
struct JsonText {
    const char* key;
    const char* kind;
    const char* comment;
};
// The kind goes into the string's id, so changing it for a key gives its strings new ids and
// separates them from their old translations. Within one object the strings are added in this
// table's order.
constexpr JsonText kJsonTexts[] = {
    {"accessibleLabel", "label", "What a screen reader says for this thing."},
    {"label", "label", "What a screen reader says for this button."},
    {"labelPrefix", "label", "Before the setting's value on the comfort panel (\"Text speed: Normal\")."},
    {"endingTitle", "result", "The ending card's title."},
    {"endingText", "result", "The ending card's text."},
    // Content may replace the words these components say by default.
    {"commentAnnouncement", "label", "Said to a screen reader's user."},
    {"offAnnouncement", "label", "Said to a screen reader's user."},
    {"onAnnouncement", "label", "Said to a screen reader's user."},
    {"freedAnnouncement", "label", "Said to a screen reader's user."},
    {"warningLine", "label", "A shopkeeper's warning."},
    {"emptyText", "label", "The history panel before anything was said."},
};

// "./Value", "icon/wallet": a reference, not words.
bool IsPath(const std::string& s) {
    // A space settles it for words: "Yes / No" is text, while "and/or" is taken for a reference
    // and left out.
    return s.find(' ') == std::string::npos && (s.rfind("./", 0) == 0 || s.find('/') != std::string::npos);
}

// Goes depth first, an object's own strings before those of its children. `path` grows into a JSON
// Pointer that ends up in the place, and the line is 0 because the parsed document has no line
// numbers.
void Walk(const Json& j, const std::string& path, const std::string& file, const std::string& scope, Collector& out) {
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) Walk(j[i], path + "/" + std::to_string(i), file, scope, out);
        return;
    }
    if (!j.is_object()) return;
    // Gives null for a missing key and for a value that is not a string, so a number or object
    // under one of these names is passed over. The pointer leads into the document and copies
    // nothing.
    auto text = [&](const char* key) -> const std::string* {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    auto type = j.find("type");
    // "text" is too common a key to take everywhere; it counts only in an object whose type is
    // "Text".
    const bool isText = type != j.end() && type->is_string() && *type == "Text";
    if (const std::string* s = isText ? text("text") : nullptr)
        out.Add(scope, "label", *s, *s, file, 0, file + ":" + path + "/text", {"A label on screen."});
    for (const auto& [key, kind, comment] : kJsonTexts)
        if (const std::string* s = text(key); s && !IsPath(*s))
            out.Add(scope, kind, *s, *s, file, 0, file + ":" + path + "/" + key, {comment});
    if (const std::string* s = text("characterName"))
        out.Add(scope, "name", *s, *s, file, 0, file + ":" + path + "/characterName",
                {"A character's name, in the name tag over their lines."});
    // The scope is "items" whichever file the name stands in, so an item named in several files
    // has one entry to translate.
    if (const std::string* s = text("itemName"))
        out.Add("items", "item", *s, *s, file, 0, file + ":" + path + "/itemName", {"An item's name, in the inventory."});
    for (auto it = j.begin(); it != j.end(); ++it) Walk(it.value(), path + "/" + PointerPart(it.key()), file, scope, out);
}

// These have no position within the content, so the file name alone serves as their place.
void Fixed(Collector& out) {
    for (const ShownText& t : kShownTexts) {
        const std::string text(t.text), file(t.file);
        out.Add(std::string(t.scope), std::string(t.kind), text, text, file, 0, file, {std::string(t.comment)});
    }
}

}  // namespace

uint64_t Fnv1a64(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    // The bytes must be unsigned: a negative char would be sign-extended and flip the upper bits
    // of h. XOR before multiply is what makes this the 1a variant, and the product wraps at 64
    // bits by design. Any change here gives every string a new id.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string StringId(const std::string& scope, const std::string& kind, std::string_view hashed) {
    // Sixteen digits and the closing zero. Padding with zeros matters, since the first 8 digits
    // are cut off by position.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a64(hashed)));
    return scope + "/" + kind + "/" + std::string(hex, 8);
}

Result<std::vector<StoryString>> CollectStrings(const FileSource& files, const std::string& root) {
    Collector out(root);
    auto scripts = files.List(root, ".story");
    if (!scripts) return scripts.error();
    // The hub's briefings come between the levels; its lines follow theirs.
    std::vector<std::pair<std::string, std::string>> hubs;
    for (const std::string& path : *scripts) {
        auto text = files.Read(path);
        if (!text) return text.error();
        if (script::IsHubScript(*text)) {
            // The text is moved, not read again later; nothing below uses it in this round.
            hubs.emplace_back(path, std::move(*text));
            continue;
        }
        // A Status that tests true holds an error, the opposite of a Result.
        if (Status s = Level(path, *text, out)) return *s;
    }
    for (const auto& [path, text] : hubs) Hub(path, text, out);
    auto jsons = files.List(root, ".json");
    if (!jsons) return jsons.error();
    for (const std::string& path : *jsons) {
        auto text = files.Read(path);
        if (!text) return text.error();
        // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
        // next.
        Json doc = Json::parse(*text, nullptr, false);
        if (doc.is_discarded()) return Fail("is not valid JSON", "", path);
        const bool hub = path.find("/hub/") != std::string::npos;
        // The pointer starts out empty, which in JSON Pointer means the whole document.
        Walk(doc, "", path, hub ? "hub" : "ui", out);
    }
    Fixed(out);
    // A member of a local is not moved by a plain return, so the list would be copied.
    return std::move(out.list);
}

}  // namespace mw::tools
