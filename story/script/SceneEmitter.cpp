/*
 * Turns the scene part of a LevelScript into the level's template: a root node with backdrop,
 * cast, props, minigames, balloons and hints below it. Scene::Run walks the items in script order,
 * has a helper build each node, and collects the paths that the Level, Tutorial and MinigameHub
 * components need; the parts are joined under the root at the end. Nodes and components are tied
 * together by these path strings alone, so a name changed in one place must change in the other.
 * The first bad item ends the run with an error at its line and column.
 */
#include "story/script/SceneEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "story/StoryEnums.h"
#include "story/script/ScriptText.h"

namespace mw::script {
namespace {

// Where the cast stands and their balloons sit unless the script says, in
// world units and balloon-canvas pixels (one balloon shows at a time, between
// the HUD and the tallest head).
constexpr double kHeroX = -2.4, kHeroY = -6.2;
constexpr double kBalloonY = 300, kBalloonSide = 60, kBalloonWidth = 820;
// Turns a speaker's place in the world into the balloon canvas's pixels: 2.4 units are 240.
constexpr double kPixelsPerUnit = 100;
// Added to the type size for the height of a hint's label: size 54 makes it 90 high.
constexpr double kHintLabelHeight = 36;

// The inner cast is needed because tolower is undefined for negative values, which a char outside
// ASCII can have.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class Scene {
public:
    explicit Scene(const LevelScript& l) : l_(l) {}

    Result<Value> Run() {
        // Nodes that no scene item stands for carry the place of the level itself.
        const Value::Place p = l_.at.Text();
        Value root = Obj(p);
        root.Set("name", Str(l_.id, p));
        Value children = Arr(p);
        children.Push(Backdrop());
        Value cast = Obj(p);
        cast.Set("name", Str("Cast", p));
        Value members = Arr(p), balloons = Arr(p), hints = Arr(p), minigames = Arr(p);
        Value extras = Arr(p), interactables = Arr(p), tutorial = Arr(p), games = Arr(p);
        std::vector<Value> props, rootComponents;
        // Counts the cast apart from the hero; Member takes its default sorting base from it.
        int extra = 0;
        bool hero = false;
        for (size_t i = 0; i < l_.scene.size(); ++i) {
            const SceneItem& item = l_.scene[i];
            if (item.kind == "hero" || item.kind == "cast") {
                // The pair is the figure and its balloon, which go under different parents: Cast
                // and Balloons.
                auto m = Member(item, item.kind == "hero", extra);
                if (!m) return m.error();
                members.Push(std::move(m->first));
                balloons.Push(std::move(m->second));
                // The hero stays out of extras, since the level names it by mainCharacter.
                if (item.kind == "hero") hero = true;
                else extras.Push(Str("Cast/" + item.name, item.at.Text())), ++extra;
            } else if (item.kind == "hint") {
                auto h = Hint(item);
                if (!h) return h.error();
                hints.Push(std::move(*h));
                tutorial.Push(Str("Hints/" + item.name, item.at.Text()));
            } else if (item.kind == "interactable") {
                // Makes no node: the name is written as the path, without a prefix.
                interactables.Push(Str(item.name, item.at.Text()));
            } else if (item.kind == "minigame") {
                auto g = Placed(item);
                if (!g) return g.error();
                if (Status s = Changes(*g, i)) return *s;
                minigames.Push(std::move(*g));
                games.Push(Str("Minigames/" + item.name, item.at.Text()));
            } else if (item.kind == "prop" || item.kind == "pickup") {
                auto pr = item.kind == "pickup" ? Pickup(item) : Placed(item);
                if (!pr) return pr.error();
                if (Status s = Changes(*pr, i)) return *s;
                // Comes after Changes because it moves the node away; a later with or set could no
                // longer reach it through pr.
                if (Status s = Attach(props, std::move(*pr), item)) return *s;
            } else if (item.kind == "root-component") {
                // A component of the level's root besides the director, as a
                // prop's "with" writes one.
                Value holder = Obj(item.at.Text());
                // The item is rewritten as a with line by putting its name, the component's type,
                // in front of its words. The columns and quoted flags get an entry as well,
                // because Change reads all three by the same index.
                SceneItem with = item;
                with.words.insert(with.words.begin(), item.name);
                with.columns.insert(with.columns.begin(), item.at.column);
                with.quoted.insert(with.quoted.begin(), false);
                with.kind = "with";
                if (Status s = Change(holder, with)) return *s;
                // The holder was empty before Change, so its first component is the one just made;
                // the holder itself is dropped.
                rootComponents.push_back(holder.Find("components")->items().front());
            }
        }
        if (!hero) return Fail("a scene needs its hero: hero NAME", l_.at.Text(), l_.file);
        cast.Set("children", std::move(members));
        children.Push(std::move(cast));
        // Props without a parent become direct children of the root; those with one already sit
        // inside these nodes.
        for (Value& pr : props) children.Push(std::move(pr));
        children.Push(Holder("Minigames", std::move(minigames), {[&] {
                                 Value hub = Component("MinigameHub", p);
                                 hub.Set("elements", std::move(games));
                                 hub.Set("hideHintsOnOpen", Value::Bool(true, p));
                                 return hub;
                             }()}));
        Value canvas = Component("Canvas", p);
        canvas.Set("sortingOrder", Value::Number(5, true, p));
        children.Push(Holder("Balloons", std::move(balloons), {std::move(canvas)}));
        Value hintCanvas = Component("Canvas", p);
        // Above the 5 of the balloons' canvas, so that hints are drawn over balloons.
        hintCanvas.Set("sortingOrder", Value::Number(8, true, p));
        Value tut = Component("Tutorial", p);
        tut.Set("elements", std::move(tutorial));
        children.Push(Holder("Hints", std::move(hints), {std::move(hintCanvas), std::move(tut)}));
        root.Set("children", std::move(children));

        Value components = Arr(p);
        Value animator = Component("Animator", p);
        // With the prefix l01 this asks for l01/timeline.
        animator.Set("controller", Str(l_.prefix + "/timeline", p));
        components.Push(std::move(animator));
        Value level = Component("Level", p);
        // The path "." is the node itself, here the root, which carries the Animator added above.
        level.Set("anmtr", Str(".", p));
        level.Set("bgController", Str("Backdrop", p));
        level.Set("extras", std::move(extras));
        level.Set("interactableObjects", std::move(interactables));
        level.Set("levelTutorial", Str("Hints", p));
        level.Set("mainCharacter", Str("Cast/Hero", p));
        level.Set("minigameHub", Str("Minigames", p));
        level.Set("rootScriptableLevel", Str(l_.BeatId("root"), p));
        for (const auto& [key, v] : l_.levelFields) level.Set(key, v);
        components.Push(std::move(level));
        for (Value& c : rootComponents) components.Push(std::move(c));
        root.Set("components", std::move(components));

        Value doc = Obj("");
        doc.Set("template", Str(l_.id, p));
        doc.Set("root", std::move(root));
        return doc;
    }

private:
    static Value Obj(const Value::Place& p) { return Value::Object(p); }
    static Value Arr(const Value::Place& p) { return Value::Array(p); }
    static Value Str(const std::string& s, const Value::Place& p) { return Value::String(s, p); }
    // The flag marks a whole number and goes by value: 820 passes true, 2.5 passes false.
    static Value Num(double d, const Value::Place& p) { return Value::Number(d, d == std::floor(d), p); }
    static Value Component(const char* type, const Value::Place& p) {
        Value c = Obj(p);
        c.Set("type", Str(type, p));
        return c;
    }
    static Value Vec(std::initializer_list<double> v, const Value::Place& p) {
        Value a = Arr(p);
        for (double d : v) a.Push(Num(d, p));
        return a;
    }
    // path -> component -> field = value, in a placing node's "set".
    static void SetField(Value& node, const std::string& path, const std::string& component, const std::string& field,
                         Value v, const Value::Place& p) {
        // Each missing object on the way is made before Child looks it up, and one that exists is
        // kept. Two calls for the same path and component therefore add to one object, as with a
        // label's anchoredPosition and sizeDelta in Hint.
        const Value* set = node.Find("set");
        if (!set) node.Set("set", Obj(p));
        Value& s = Child(node, "set");
        if (!s.Find(path)) s.Set(path, Obj(p));
        Value& at = Child(s, path);
        if (component.empty()) {
            at.Set(field, std::move(v));  // an object key: scale, active ...
            return;
        }
        if (!at.Find(component)) at.Set(component, Obj(p));
        Child(at, component).Set(field, std::move(v));
    }
    static Value& Child(Value& v, const std::string& key) {
        return *v.Find(key);  // callers make the member first
    }

    // Leaves children out when there are none, but writes components in every case. The node takes
    // the level's place, since no scene item stands for it.
    Value Holder(const char* name, Value children, std::vector<Value> components) {
        const Value::Place p = l_.at.Text();
        Value o = Obj(p);
        o.Set("name", Str(name, p));
        if (!children.items().empty()) o.Set("children", std::move(children));
        Value cs = Arr(p);
        for (Value& c : components) cs.Push(std::move(c));
        o.Set("components", std::move(cs));
        return o;
    }

    Value Backdrop() {
        const Value::Place p = l_.at.Text();
        const int bg = l_.background.value_or(0);
        std::string sprite;
        Value all = Arr(p);
        // Sprite ids come from the enum's own names in lower case, so renaming an enum value
        // changes the sprite asked for. The whole set goes to the controller, and the one whose
        // value is bg also becomes the first picture; without a match that stays an empty string.
        for (const auto& [name, value] : EnumNames<BACKGROUND_TYPES>::values) {
            all.Push(Str("bg/" + Lower(name), p));
            if (value == bg) sprite = "bg/" + Lower(name);
        }
        Value o = Obj(p);
        o.Set("name", Str("Backdrop", p));
        Value cs = Arr(p);
        Value r = Component("SpriteRenderer", p);
        r.Set("sortingOrder", Value::Number(0, true, p));
        r.Set("sprite", Str(sprite, p));
        cs.Push(std::move(r));
        Value c = Component("BackgroundController", p);
        c.Set("background", Value::Number(bg, true, p));
        c.Set("backgroundSprites", std::move(all));
        c.Set("spriteBG", Str(".", p));
        cs.Push(std::move(c));
        o.Set("components", std::move(cs));
        return o;
    }

    // A word index past the end falls back on the column of the item itself. That covers items
    // without words, and the wrapped value of size() - 1 when there are none.
    Error At(const SceneItem& item, size_t word, std::string message) const {
        const int column = word < item.columns.size() ? item.columns[word] : item.at.column;
        return Fail(std::move(message), std::to_string(item.at.line) + ":" + std::to_string(column), l_.file);
    }

    // The word must be a finite number to its last character. A missing one is reported at the
    // item's last word.
    Result<double> Number(const SceneItem& item, size_t i) const {
        if (i >= item.words.size()) return At(item, item.words.size() - 1, "a number is missing here");
        char* end = nullptr;
        const std::string& w = item.words[i];
        double d = std::strtod(w.c_str(), &end);
        if (w.empty() || end != w.c_str() + w.size() || !std::isfinite(d))
            return At(item, i, "expected a number, not '" + w + "'");
        return d;
    }

    // The options a cast member, prop or hint may take, read in any order.
    struct Options {
        // Unset means the script does not say, and each user then picks its own default: for
        // order, 30 for a sprite prop and 45 for a pickup. Read fills x and y, labelX and labelY,
        // and toX and toY two at a time, so testing the first of a pair is enough.
        std::optional<double> x, y, scale, labelX, labelY, toX, toY;
        std::optional<int> order;
        std::string from, in, sprite, face, balloon, text, dragKind, tag;
        std::optional<bool> facingLeft;
        bool hidden = false;
    };

    // Checks each word against the list for this kind of item before reading it, and stops at the
    // first fault, which may leave o partly filled. An option given twice keeps its last value.
    Status Read(const SceneItem& item, Options& o, const std::vector<std::string>& allowed) {
        auto allowedWord = [&](const std::string& w) { return std::find(allowed.begin(), allowed.end(), w) != allowed.end(); };
        for (size_t i = 0; i < item.words.size(); ++i) {
            const std::string& w = item.words[i];
            // The entry "text" in quotes is a marker, not a word of the script: it lets a quoted
            // word stand by itself as the item's text. For kinds without it, a quoted word is
            // looked up as an option like any other.
            if (item.quoted[i] && allowedWord("\"text\"")) {
                o.text = w;
                continue;
            }
            if (!allowedWord(w))
                return At(item, i, "'" + w + "' is not an option of " + item.kind + DidYouMean(w, allowed));
            // Both numbers are read before a, b or i change. Moving i by two leaves it on the
            // second number, and the loop's own step goes on to the next option.
            auto two = [&](std::optional<double>& a, std::optional<double>& b) -> Status {
                auto x = Number(item, i + 1);
                if (!x) return x.error();
                auto y = Number(item, i + 2);
                if (!y) return y.error();
                a = *x;
                b = *y;
                i += 2;
                return Ok();
            };
            auto word = [&](std::string& out) -> Status {
                // Takes the next word whatever it is, even the name of another option: "from
                // hidden" names a template called hidden.
                if (i + 1 >= item.words.size()) return At(item, i, "'" + w + "' needs a word after it");
                out = item.words[++i];
                return Ok();
            };
            Status s;
            if (w == "at") s = two(o.x, o.y);
            else if (w == "label") s = two(o.labelX, o.labelY);
            else if (w == "to") s = two(o.toX, o.toY);
            else if (w == "order") {
                auto n = Number(item, i + 1);
                if (!n) return n.error();
                // A fraction is cut off, so order 12.7 becomes 12.
                o.order = static_cast<int>(*n);
                ++i;
            } else if (w == "scale") {
                auto n = Number(item, i + 1);
                if (!n) return n.error();
                o.scale = *n;
                ++i;
            } else if (w == "from" || w == "as") s = word(o.from);
            else if (w == "in") s = word(o.in);
            else if (w == "sprite") s = word(o.sprite);
            else if (w == "face") s = word(o.face);
            else if (w == "balloon") s = word(o.balloon);
            else if (w == "tag") s = word(o.tag);
            else if (w == "drag") s = word(o.dragKind);
            else if (w == "tap") {
            } else if (w == "hidden") o.hidden = true;
            else if (w == "facing") {
                std::string side;
                s = word(side);
                // An unset s means that word found something, so side can be checked.
                if (!s) {
                    if (side != "left" && side != "right") return At(item, i, "facing left or facing right");
                    o.facingLeft = side == "left";
                }
            }
            if (s) return s;
        }
        return Ok();
    }

    // A cast member placed from the library, and its balloon.
    Result<std::pair<Value, Value>> Member(const SceneItem& item, bool hero, int extra) {
        Options o;
        if (Status s = Read(item, o, {"at", "order", "as", "from", "facing", "face", "balloon", "scale"})) return *s;
        const Value::Place p = item.at.Text();
        const std::string node = hero ? "Hero" : item.name;
        // An extra stands by default where the hero does, mirrored: 2.4 against -2.4.
        const double x = o.x.value_or(hero ? kHeroX : -kHeroX), y = o.y.value_or(kHeroY);
        Value m = Obj(p);
        // The template and the node may have different names: "cast NAME as OTHER" places
        // cast/OTHER and calls it NAME.
        m.Set("place", Str("cast/" + (o.from.empty() ? (hero ? std::string("Hero") : item.name) : o.from), p));
        // The hero's node gets no name here, so paths such as Cast/Hero rely on the name the
        // template brings.
        if (!hero) m.Set("name", Str(node, p));
        m.Set("position", Vec({x, y, 0}, p));
        // Without an order the hero is at 20 and the extras at 40, 60, 80 and so on, as the script
        // lists them.
        m.Set("sortingBase", Value::Number(o.order.value_or(hero ? 20 : 40 + 20 * extra), true, p));
        // The balloon's node is built below with the same name, node plus Balloon; the two have to
        // stay alike for this path to lead to it.
        SetField(m, ".", hero ? "Character" : "ExtraCharacter", "dialogueBalloon", Str("Balloons/" + node + "Balloon", p), p);
        // An extra faces the hero (left) unless told otherwise: mirrored by
        // its parts, since a collider under a negative scale meets no drops.
        const bool left = o.facingLeft.value_or(!hero && x > 0.5);
        // An extra at 2.4 is mirrored by default, and one at 0.5 or further left is not. The words
        // facing left or facing right decide it at any x.
        if (left && !hero) {
            SetField(m, "Body", "", "scale", Vec({-1, 1, 1}, p), p);
            SetField(m, "Head", "", "scale", Vec({-1, 1, 1}, p), p);
        }
        if (!o.face.empty()) {
            // Stands for no match, which works as long as no expression has a negative value.
            int value = -1;
            for (const auto& [n, v] : EnumNames<Expressions_Extra>::values)
                if (o.face == n) value = v;
            // Any face on the hero is refused as well, because the fields below belong to the
            // extras' expression component.
            if (value < 0 || hero) return At(item, 0, "no starting face '" + o.face + "' for " + item.name);
            SetField(m, "Head", "ExpressionController_ExtraCharacter", "currentExpression", Str(o.face, p), p);
            SetField(m, "Head", "ExpressionController_ExtraCharacter", "expression", Value::Number(value, true, p), p);
        }
        if (o.scale) m.Set("scale", Vec({*o.scale, *o.scale, 1}, p));

        // The balloon sits left, right or in the middle, as its speaker
        // stands; its tail points at the speaker.
        std::string side = o.balloon.empty() ? (x < -0.5 ? "left" : x > 0.5 ? "right" : "middle") : o.balloon;
        double bx = side == "left" ? -kBalloonSide : side == "right" ? kBalloonSide : 0;
        if (side != "left" && side != "right" && side != "middle")
            return At(item, 0, "a balloon sits left, right or middle, not '" + side + "'");
        // The tail stays 70 pixels inside the balloon's edges: 820 / 2 - 70 lets it go 340 to
        // either side of the middle.
        const double room = kBalloonWidth / 2 - 70;
        // Counted from the balloon's middle, not the canvas's. The hero at -2.4 is at -240 pixels
        // and his balloon at -60, so the tail goes to -180; a speaker at 5 would need 500 - 60 =
        // 440 and is held at 340.
        const double tail = std::round(std::clamp(x * kPixelsPerUnit - bx, -room, room));
        Value b = Obj(p);
        b.Set("name", Str(node + "Balloon", p));
        b.Set("place", Str("ui/Balloon", p));
        SetField(b, ".", "RectTransform", "anchoredPosition", Vec({bx, kBalloonY}, p), p);
        // With the speaker right at the balloon's middle nothing is set, and the template's own
        // tail stands.
        if (tail != 0) {
            SetField(b, "Panel/Spike", "RectTransform", "anchoredPosition", Vec({tail, -28}, p), p);
            // A thought's tail goes 0.85 of the way: -180 becomes -153.
            SetField(b, "Panel/Thought", "RectTransform", "anchoredPosition", Vec({tail * 0.85, -34}, p), p);
            if (tail < 0) SetField(b, "Panel/Thought/Small", "RectTransform", "anchoredPosition", Vec({-22, -52}, p), p);
        }
        return std::make_pair(std::move(m), std::move(b));
    }

    // hint NAME tap "Words" at X Y [label X Y]  |  hint NAME drag KIND to X Y
    Result<Value> Hint(const SceneItem& item) {
        Options o;
        if (Status s = Read(item, o, {"tap", "drag", "at", "label", "to", "\"text\""})) return *s;
        const Value::Place p = item.at.Text();
        Value h = Obj(p);
        h.Set("name", Str(item.name, p));
        // A drag kind decides the form of the hint, and its word is written as the component's
        // type.
        if (!o.dragKind.empty()) {
            h.Set("place", Str("hint/Drag", p));
            Value cs = Arr(p);
            Value c = Component(o.dragKind.c_str(), p);
            // These paths start at the hint's own node, so the drag template must have children
            // called Hand, From and To.
            c.Set("elementTransform", Str("./Hand", p));
            c.Set("image", Str("./Hand", p));
            c.Set("origin", Str("./From", p));
            c.Set("target", Str("./To", p));
            cs.Push(std::move(c));
            h.Set("components", std::move(cs));
            if (o.toX) SetField(h, "To", "RectTransform", "anchoredPosition", Vec({*o.toX, *o.toY}, p), p);
            return h;
        }
        if (o.text.empty()) return At(item, 0, "a tap hint says what to do: hint " + item.name + " tap \"Tap the door\" at X Y");
        h.Set("place", Str("hint/Tap", p));
        SetField(h, ".", "RectTransform", "anchoredPosition", Vec({o.x.value_or(0), o.y.value_or(0)}, p), p);
        // The words on a dark pill sized to them, smaller type for long ones.
        int size = 54;
        // A character is taken to be 0.56 of the type size wide, with 80 for both ends and 960 as
        // the limit. Twelve characters at 54 need about 443 and stay at 54; forty need 976 at size
        // 40 and 931 at 38, so they end at 38. The size does not go below 36, even if the label is
        // then wider than the limit.
        const double chars = static_cast<double>(Characters(o.text));
        while (size > 36 && chars * size * 0.56 + 80 > 960) size -= 2;
        const double width = std::floor(chars * size * 0.56) + 80;
        // A label at 0 130 writes no position, just as if label had been left out.
        if (o.labelX && (*o.labelX != 0 || *o.labelY != 130))
            SetField(h, "Label", "RectTransform", "anchoredPosition", Vec({*o.labelX, *o.labelY}, p), p);
        // Forty characters at size 38 give a label 931 wide and 38 + 36 = 74 high.
        SetField(h, "Label", "RectTransform", "sizeDelta", Vec({width, size + kHintLabelHeight}, p), p);
        SetField(h, "Label/Text", "Text", "text", Str(o.text, p), p);
        if (size != 54) SetField(h, "Label/Text", "Text", "fontSize", Value::Number(size, true, p), p);
        return h;
    }

    // Counts characters of UTF-8, not bytes, by passing over continuation bytes, whose top two
    // bits are 10. An é is two bytes and counts once, so accents do not widen the label.
    static size_t Characters(const std::string& s) {
        size_t n = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++n;
        return n;
    }

    // prop NAME from TEMPLATE | sprite SPRITE [at X Y] [order N] [in PARENT] [hidden] [tag T]
    Result<Value> Placed(const SceneItem& item) {
        Options o;
        if (Status s = Read(item, o, {"from", "sprite", "at", "order", "in", "hidden", "tag"})) return *s;
        return Build(item, o);
    }

    Result<Value> Build(const SceneItem& item, const Options& o) {
        const Value::Place p = item.at.Text();
        Value v = Obj(p);
        v.Set("name", Str(item.name, p));
        // A template wins over a sprite when both are given. The order then goes to sortingBase,
        // and only if the script has one; a bare sprite takes it as sortingOrder. With neither, a
        // prop is an empty node that others can be put in, while a minigame is an error.
        if (!o.from.empty()) {
            v.Set("place", Str(o.from, p));
            if (o.order) v.Set("sortingBase", Value::Number(*o.order, true, p));
        } else if (!o.sprite.empty()) {
            Value cs = Arr(p);
            Value r = Component("SpriteRenderer", p);
            r.Set("sortingOrder", Value::Number(o.order.value_or(30), true, p));
            r.Set("sprite", Str(o.sprite, p));
            cs.Push(std::move(r));
            v.Set("components", std::move(cs));
        } else if (item.kind == "minigame") {
            return At(item, 0, "a minigame comes from the library: minigame " + item.name + " from TEMPLATE");
        }
        if (o.x) v.Set("position", Vec({*o.x, *o.y, 0}, p));
        if (o.hidden) v.Set("active", Value::Bool(false, p));
        if (!o.tag.empty()) v.Set("tag", Str(o.tag, p));
        // Attach reads the parent back by the item's name, and offers these names when a parent is
        // not found. Empty means no parent.
        parents_[item.name] = o.in;
        return v;
    }

    // pickup NAME ITEM [at X Y] [order N] [in PARENT] [hidden] [kind TYPE] [then BEAT] [sound SFX]:
    // the library's pickup showing the item's icon; taking it puts the item
    // in the inventory (and makes BEAT current, and plays SFX).
    Result<Value> Pickup(const SceneItem& item) {
        // rfind from position 0 matches only at the very start, so this tests for the prefix
        // item/.
        if (item.words.empty() || item.words[0].rfind("item/", 0) != 0)
            return At(item, 0, "name the item the pickup gives: pickup " + item.name + " item/NAME at X Y");
        const std::string itemId = item.words[0];
        // A copy without the words Read does not know: the item, kind, then and sound with their
        // values. Words, columns and quoted flags are refilled together, so an error in what
        // remains still points at the right column.
        SceneItem rest = item;
        std::string kind = "ItemPickUp", then, sound;
        size_t soundWord = 0;
        rest.words.clear();
        rest.columns.clear();
        rest.quoted.clear();
        for (size_t i = 1; i < item.words.size(); ++i) {
            if (item.words[i] == "sound") {
                if (i + 1 == item.words.size()) return At(item, i, "name the effect after sound: sound sfx/NAME");
                sound = item.words[++i];
                soundWord = i;
                continue;
            }
            // With no word after it, kind or then falls through to rest, where Read refuses it as
            // an unknown option.
            if ((item.words[i] == "kind" || item.words[i] == "then") && i + 1 < item.words.size()) {
                (item.words[i] == "kind" ? kind : then) = item.words[i + 1];
                ++i;
                continue;
            }
            rest.words.push_back(item.words[i]);
            rest.columns.push_back(item.columns[i]);
            rest.quoted.push_back(item.quoted[i]);
        }
        Options o;
        if (Status s = Read(rest, o, {"from", "at", "order", "in", "hidden"})) return *s;
        // Set before Build, so a pickup takes the template branch there and its order is written
        // as sortingBase.
        if (o.from.empty()) o.from = "prop/Pickup";
        if (!o.order) o.order = 45;
        // Gets the full item for its name and place, while the options come from the shortened
        // copy.
        auto v = Build(item, o);
        if (!v) return v;
        const Value::Place p = item.at.Text();
        Value c = Component(kind.c_str(), p);
        c.Set("hideWhenPicked", Value::Bool(true, p));
        c.Set("interactable", Value::Bool(true, p));
        // Carries the place of the item's own word, so that a complaint about the id can point at
        // it.
        c.Set("item", Str(itemId, Here(item, 0)));
        // The script gives the bare beat name; with the prefix l01, "then door" becomes l01/door.
        if (!then.empty()) c.Set("nextScriptable", Str(l_.BeatId(then), p));
        if (!sound.empty()) c.Set("pickupSound", Str(sound, Here(item, soundWord)));
        c.Set("spriteRenderer", Str("./Look", p));
        Value cs = Arr(p);
        cs.Push(std::move(c));
        // Nothing is lost by setting the whole list: Build writes components only for a bare
        // sprite, and sprite is not an option of a pickup.
        v->Set("components", std::move(cs));
        // The icon shares the item's name: item/key shows icon/key. The five characters dropped
        // are the prefix tested at the top.
        SetField(*v, "Look", "SpriteRenderer", "sprite", Str("icon/" + itemId.substr(5), p), p);
        return v;
    }

    std::string Here(const SceneItem& item, size_t word) const {
        return std::to_string(item.at.line) + ":" + std::to_string(word < item.columns.size() ? item.columns[word] : item.at.column);
    }

    // The "with" and "set" lines after scene item i belong to it.
    Status Changes(Value& v, size_t& i) {
        // Looks one item ahead and moves i only onto lines it takes. As i is Run's own index, the
        // walk there goes on after the last of them.
        while (i + 1 < l_.scene.size() && (l_.scene[i + 1].kind == "with" || l_.scene[i + 1].kind == "set")) {
            if (Status s = Change(v, l_.scene[++i])) return *s;
        }
        return Ok();
    }

    // with COMPONENT field=value...   |   set PATH COMPONENT.field=value...
    Status Change(Value& prop, const SceneItem& item) {
        const Value::Place p = item.at.Text();
        // The first word is the component (with) or the path (set); fields follow.
        if (item.kind == "set" && item.words.size() < 2) return At(item, 0, "write: set PATH COMPONENT.field=value");
        // Used for with alone; for set the first word is a path, and SetField makes the objects it
        // needs. The item must have that first word in either case. A with that has no fields adds
        // a component with just its type.
        Value component = Component(item.words[0].c_str(), p);
        for (size_t i = 1; i < item.words.size(); ++i) {
            std::string w = item.words[i];
            // The first equals sign divides, so a=b=c sets a to b=c.
            size_t eq = w.find('=');
            if (eq == std::string::npos || eq == 0) return At(item, i, "expected field=value here, not '" + w + "'");
            std::string key = w.substr(0, eq), text = w.substr(eq + 1);
            bool quoted = item.quoted[i];
            // field="quoted text": the quote is the next word, written right after the '='.
            if (text.empty() && i + 1 < item.words.size() && item.quoted[i + 1] &&
                item.columns[i + 1] == item.columns[i] + static_cast<int>(w.size())) {
                // The columns tell a value from a separate word: text= at column 10 is five long,
                // so a quote at column 15 belongs to it. After a space it does not, and the field
                // is left with an empty text.
                text = item.words[++i];
                quoted = true;
            }
            // A list written with spaces arrives as several words, so [1, 2, 3] is put together
            // from three. Without a closing bracket the rest of the line is taken in, and Scalar
            // then makes it a plain string.
            if (!quoted && !text.empty() && text[0] == '[')
                while (text.back() != ']' && i + 1 < item.words.size()) text += " " + item.words[++i];
            Value v = Scalar(text, quoted, p);
            if (item.kind == "with") {
                component.Set(key, std::move(v));
            } else {
                // The first dot divides, so A.b.c=1 sets the field b.c of component A.
                size_t dot = key.find('.');
                if (dot == std::string::npos) {
                    SetField(prop, item.words[0], "", key, std::move(v), p);  // an object key
                } else {
                    SetField(prop, item.words[0], key.substr(0, dot), key.substr(dot + 1), std::move(v), p);
                }
            }
        }
        // Added only after all its fields were read, so a faulty line leaves the node without a
        // half-made component.
        if (item.kind == "with") {
            if (!prop.Find("components")) prop.Set("components", Arr(p));
            // Appends, so several with lines add up, after the SpriteRenderer of a sprite prop.
            Child(prop, "components").Push(std::move(component));
        }
        return Ok();
    }

    // Tries a boolean, a list and a number in turn and falls back on a string. Quotes skip all
    // that, which is how a field gets the text 12 or true.
    static Value Scalar(const std::string& text, bool quoted, const Value::Place& p) {
        if (!quoted) {
            if (text == "true") return Value::Bool(true, p);
            if (text == "false") return Value::Bool(false, p);
            if (!text.empty() && text.front() == '[' && text.back() == ']') {
                Value list = Value::Array(p);
                std::string inner = text.substr(1, text.size() - 2);
                size_t start = 0;
                // Splits at every comma, so lists do not nest. Empty entries are dropped: [a, , b]
                // has two items, and [] gives an empty list.
                while (start < inner.size()) {
                    size_t comma = inner.find(',', start);
                    if (comma == std::string::npos) comma = inner.size();
                    std::string item = inner.substr(start, comma - start);
                    // For an entry of spaces alone the search gives npos and this empties it; the
                    // next line then erases from npos + 1, which is 0, and that is valid on an
                    // empty string.
                    item.erase(0, item.find_first_not_of(' '));
                    item.erase(item.find_last_not_of(' ') + 1);
                    if (!item.empty()) list.Push(Scalar(item, false, p));
                    start = comma + 1;
                }
                return list;
            }
            char* end = nullptr;
            // The whole text must be used up. Here the spelling makes a whole number, not the
            // value as in Num: 2 is whole, while 2.0 and 1e3 are not.
            double d = std::strtod(text.c_str(), &end);
            if (!text.empty() && end == text.c_str() + text.size())
                return Value::Number(d, text.find_first_of(".eE") == std::string::npos, p);
        }
        return Value::String(text, p);
    }

    // A prop "in PARENT" goes under that prop; else at the level's root.
    Status Attach(std::vector<Value>& props, Value prop, const SceneItem& item) {
        // Build has entered this name just before, so the lookup finds it and adds no new entry.
        const std::string& parent = parents_[item.name];
        if (parent.empty()) {
            props.push_back(std::move(prop));
            return Ok();
        }
        // Searches only what is attached so far, so a parent must be written before its children.
        // A prop put inside another can be found in turn, which lets them nest to any depth.
        for (Value& candidate : props)
            if (Value* found = FindNamed(candidate, parent)) {
                // found points into props, and nothing is added to props before it is used, so it
                // stays valid.
                if (!found->Find("children")) found->Set("children", Arr(item.at.Text()));
                Child(*found, "children").Push(std::move(prop));
                return Ok();
            }
        std::vector<std::string> names;
        for (const auto& [n, pp] : parents_) names.push_back(n);
        return At(item, 0, "no prop '" + parent + "' written before " + item.name + " to put it in" + DidYouMean(parent, names));
    }

    // Looks at the node itself first and then goes down each child in order, so of two nodes with
    // the same name the earlier one wins.
    static Value* FindNamed(Value& v, const std::string& name) {
        const Value* n = v.Find("name");
        if (n && n->IsString() && n->AsString() == name) return &v;
        if (Value* kids = v.Find("children"))
            for (Value& k : kids->items())
                if (Value* found = FindNamed(k, name)) return found;
        return nullptr;
    }

    // Held by reference, so the script must outlive this object, as it does in EmitScene.
    const LevelScript& l_;
    std::map<std::string, std::string> parents_;
};

}  // namespace

Result<Value> EmitScene(const LevelScript& level) {
    Scene s(level);
    return s.Run();
}

}  // namespace mw::script
