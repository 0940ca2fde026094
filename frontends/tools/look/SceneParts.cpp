/*
 * Turns one frame, given as a live scene and its draw list, into named rectangles that layout
 * rules can compare. ReadParts walks the scene for speakers, hints, HUD pieces, minigames and
 * texts, and the Add helpers look up what each object drew, so a part exists only when something
 * of it is visible. Objects and draw items are joined by their path strings alone. Parts store
 * indices into the draw list, so they hold only as long as that list is kept unchanged.
 */
#include "frontends/tools/look/SceneParts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "characters/Character.h"
#include "characters/ExtraCharacter.h"
#include "items/Draggable.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Scene.h"
#include "story/Level.h"
#include "story/MinigameHub.h"
#include "ui/ComfortsHud.h"
#include "ui/CurrencyCounter.h"
#include "ui/DialogueBoxUI.h"
#include "ui/GameplayWindow.h"
#include "ui/Reminder.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace mw::look {

const char* PartKindName(PartKind k) {
    switch (k) {
        case PartKind::Balloon: return "balloon";
        case PartKind::BalloonText: return "balloon text";
        case PartKind::NameTag: return "name tag";
        case PartKind::Tail: return "tail";
        case PartKind::Hint: return "hint";
        case PartKind::Hud: return "HUD";
        case PartKind::Face: return "face";
        case PartKind::Modal: return "modal layer";
        case PartKind::Written: return "text";
    }
    return "?";
}

// Climbs to the root and writes the names in reverse, as in "Level/Anna/Head". The result is
// compared with the paths of draw items character by character, so both must be built the same
// way; siblings with equal names share one path.
std::string PathOf(const GameObject& o) {
    std::vector<const GameObject*> chain;
    for (const GameObject* p = &o; p; p = p->parent()) chain.push_back(p);
    std::string path;
    for (size_t i = chain.size(); i-- > 0;) {
        path += chain[i]->name;
        if (i) path += '/';
    }
    return path;
}

// Gives the upright box around the transformed corners, so a rotated item gets a larger one: a 100
// by 100 square turned by 45 degrees measures about 141 by 141.
Rect ItemRect(const DrawItem& item) {
    const float hx = item.size.x * 0.5f, hy = item.size.y * 0.5f;
    const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    // The bounds start inside out, so the first corner sets all four.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& c : corners) {
        const Vec2 p = item.transform.Apply(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// `margin` is the depth of overlap that is forgiven: boxes spanning 0 to 100 and 95 to 200 do not
// overlap at margin 5 but do at margin 4. Boxes that only touch do not overlap.
bool Overlap(const Rect& a, const Rect& b, float margin) {
    return a.x + margin < b.x + b.width && b.x + margin < a.x + a.width && a.y + margin < b.y + b.height &&
           b.y + margin < a.y + a.height;
}

Rect Union(const Rect& a, const Rect& b) {
    // A rectangle with neither width nor height counts as empty, so a default one can start a
    // running union without pulling in the origin. One that is flat in a single direction still
    // counts.
    if (a.width <= 0 && a.height <= 0) return b;
    if (b.width <= 0 && b.height <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// `f` is cut from each side: 0.15 of a width of 200 removes 30 on the left and 30 on the right,
// leaving 140. Above 0.5 the size would turn negative.
Rect Shrink(const Rect& r, float f) {
    return {r.x + r.width * f, r.y + r.height * f, r.width * (1 - 2 * f), r.height * (1 - 2 * f)};
}

// Returns the first match, or null; a null owner finds a part that has none. The pointer is lost
// when `parts` grows or is moved from.
const Part* SceneParts::Find(PartKind kind, const GameObject* owner) const {
    for (const Part& p : parts)
        if (p.kind == kind && p.owner.get() == owner) return &p;
    return nullptr;
}

namespace {

bool Shown(const DrawItem& item) {
    if (item.color.a < 0.05f) return false;
    // Text is judged by its visible bytes rather than its size, so a line of which no letter is
    // revealed yet is not shown.
    if (item.kind == DrawKind::Text) return item.visibleBytes > 0 && !item.text.empty();
    if (item.kind == DrawKind::Sprite && !item.sprite) return false;
    // Compared with zero rather than tested as positive, so an item mirrored by a negative size
    // still counts.
    return item.size.x != 0 && item.size.y != 0;
}

// Draw items by object path prefix: `exact` takes only the object's own.
class Items {
public:
    // Keeps a reference, so the draw list must outlive this object.
    explicit Items(const DrawList& list) : list_(list) {}

    void Collect(const std::string& path, bool exact, Part& part) const {
        for (size_t l = 0; l < list_.layers.size(); ++l) {
            const auto& items = list_.layers[l].items;
            for (size_t i = 0; i < items.size(); ++i) {
                const DrawItem& it = items[i];
                if (!Shown(it)) continue;
                const bool same = it.path == path;
                // The slash check keeps out names that merely begin alike: "Level/Bob" takes
                // "Level/Bob/Head" but not "Level/Bobby".
                const bool inside = !exact && it.path.size() > path.size() && it.path.compare(0, path.size(), path) == 0 &&
                                    it.path[path.size()] == '/';
                if (!same && !inside) continue;
                part.items.push_back({l, i});
                part.rect = Union(part.rect, ItemRect(it));
                // The part is given the first visible text in draw order; later ones only widen
                // its box.
                if (it.kind == DrawKind::Text && part.text.empty()) part.text = it.text;
            }
        }
    }

    const std::string& Path(ItemRef r) const { return list_.layers[r.layer].items[r.item].path; }
    bool IsText(ItemRef r) const { return list_.layers[r.layer].items[r.item].kind == DrawKind::Text; }
    Rect RectOf(ItemRef r) const { return ItemRect(list_.layers[r.layer].items[r.item]); }

private:
    const DrawList& list_;
};

// Appends a part and returns true only when the object is active and drew something. Callers that
// adjust out.back() must check the result first, or they would change an earlier part.
bool Add(std::vector<Part>& out, const Items& items, PartKind kind, std::string name, const GameObject* o, bool exact,
         const GameObject* owner = nullptr) {
    if (!o || !o->activeInHierarchy()) return false;
    Part p;
    p.kind = kind;
    p.name = std::move(name);
    p.path = PathOf(*o);
    p.object = const_cast<GameObject*>(o);
    p.owner = const_cast<GameObject*>(owner);
    items.Collect(p.path, exact, p);
    if (p.items.empty()) return false;
    out.push_back(std::move(p));
    return true;
}

// The common form of both character classes, so balloons and faces are read by the same code. The
// balloon may be null.
struct Speaker {
    const GameObject* object;
    std::string name;
    DialogueBoxUI* balloon;
};

void AddBalloon(std::vector<Part>& out, const Items& items, const Speaker& s) {
    DialogueBoxUI* b = s.balloon;
    if (!b || !b->isActiveAndEnabled()) return;
    // A balloon can be enabled while its animator keeps it hidden; one without an animator counts
    // as shown.
    if (Animator* a = b->anim.get(); a && !a->GetBool("isShown")) return;
    const std::string who = s.name + "'s ";
    if (Image* body = b->sprBalloon.get()) {
        // Takes the body's own item only, because the line and the name tag become parts of their
        // own. If the body is not drawn, the line, tag and tail are left out too.
        if (!Add(out, items, PartKind::Balloon, who + "balloon", &body->gameObject(), true, s.object)) return;
        // The arrow belongs to the balloon's outline.
        if (GameObject* arrow = b->continueArrow.get(); arrow && arrow->activeInHierarchy()) {
            // Collected apart, then merged into the balloon just added. An arrow that draws
            // nothing leaves an empty box, which does not change the union.
            Part tmp;
            items.Collect(PathOf(*arrow), false, tmp);
            out.back().rect = Union(out.back().rect, tmp.rect);
            out.back().items.insert(out.back().items.end(), tmp.items.begin(), tmp.items.end());
        }
    }
    if (Text* t = b->txtBalloon.get()) Add(out, items, PartKind::BalloonText, who + "line", &t->gameObject(), true, s.object);
    if (RectTransform* tag = b->nameTag.get())
        Add(out, items, PartKind::NameTag, who + "name tag", &tag->gameObject(), false, s.object);
    // Decides which of two objects is the tail, the spike for speech or the circles for a thought;
    // both get the same kind, so a rule can treat them alike.
    const bool thought = b->anim && b->anim->GetBool("isThought");
    if (GameObject* spike = b->balloonSpike.get(); spike && !thought)
        Add(out, items, PartKind::Tail, who + "balloon tail", spike, false, s.object);
    if (thought) {
        // The thought bubble's little circles stand where the speech tail would.
        if (GameObject* panel = b->balloonSpike ? b->balloonSpike->parent() : nullptr)
            if (GameObject* dots = panel->Find("Thought"))
                Add(out, items, PartKind::Tail, who + "thought tail", dots, false, s.object);
    }
}

void AddFace(std::vector<Part>& out, const Items& items, const Speaker& s) {
    GameObject* head = s.object->Find("Head");
    if (!head) return;
    GameObject* skull = head->Find("Skull");
    // With a skull only its own item is measured, so children such as hair do not enlarge the
    // face; without one the whole head is taken. The box then loses 15 percent on each side.
    if (!Add(out, items, PartKind::Face, s.name + "'s face", skull ? skull : head, skull != nullptr, s.object)) return;
    // Hair and the top of the skull may sit under a balloon: the face is the middle.
    out.back().rect = Shrink(out.back().rect, 0.15f);
}

// Joins the visible texts in component order: "Tap" and "Hold" become "Tap / Hold". Empty and
// nearly transparent ones are skipped.
std::string HintText(const GameObject& hint) {
    std::string text;
    for (Text* t : hint.GetComponentsInChildren<Text>()) {
        if (t->text.empty() || t->color.a < 0.05f) continue;
        text += (text.empty() ? "" : " / ") + t->text;
    }
    return text;
}

void AddHint(std::vector<Part>& out, const Items& items, const GameObject* hint) {
    if (!hint || !hint->activeInHierarchy()) return;
    // Added without a name, since the name is made from the text, which is only read below.
    if (!Add(out, items, PartKind::Hint, "", hint, false)) return;
    Part& p = out.back();
    // Replaces the text found while collecting, which is just the first one, with all the words of
    // the hint.
    p.text = HintText(*hint);
    if (p.text.empty()) {
        out.pop_back();  // a hand alone, between its passes
        return;
    }
    p.name = "the hint \"" + p.text + "\"";
    // It is read where its words are; its hand may glide over anything.
    Rect words;
    // Label backgrounds count as words along with the text itself, so the box covers the plate
    // that the words stand on.
    for (const ItemRef& r : p.items) {
        const std::string& path = items.Path(r);
        if (path.find("/Label") != std::string::npos || path.find("/One") != std::string::npos ||
            path.find("/Two") != std::string::npos || items.IsText(r))
            words = Union(words, items.RectOf(r));
    }
    // The full box, hand included, has to be saved before `rect` is narrowed to the words; the
    // stale-hint check uses it to find what the hint points at. Without any word items both stay
    // equal.
    p.reach = p.rect;
    if (words.width > 0) p.rect = words;
}

// Whether a shape of a sprite covers `p` (sprite units, about the box's centre).
bool Covers(const Shape& s, Vec2 p) {
    if (s.fill.a < 0.05f) return false;  // an outline alone is no ground to write on
    // Rather than turning the shape, the point is moved to the shape's centre and turned back by
    // its rotation, so the tests below can assume an upright shape.
    Vec2 d{p.x - s.center.x, p.y - s.center.y};
    if (s.rotation != 0 && s.kind != ShapeKind::Circle && s.kind != ShapeKind::Polygon) {
        const float r = -s.rotation * 3.14159265f / 180.0f;
        d = {d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
    }
    switch (s.kind) {
        case ShapeKind::Rect:
        // Rounded corners are ignored: a point in the cut-off corner still counts as covered.
        case ShapeKind::RoundedRect: return std::abs(d.x) <= s.size.x * 0.5f && std::abs(d.y) <= s.size.y * 0.5f;
        case ShapeKind::Circle: return d.x * d.x + d.y * d.y <= s.radius * s.radius;
        case ShapeKind::Ellipse: {
            // The lower limit prevents a division by zero for an ellipse without width or height.
            const float ex = d.x / std::max(s.size.x * 0.5f, 1e-6f), ey = d.y / std::max(s.size.y * 0.5f, 1e-6f);
            return ex * ex + ey * ey <= 1;
        }
        // Counts the edges crossed by a ray going right from the point; an odd number means
        // inside. The first test skips level edges, so the division never has a zero height
        // difference.
        case ShapeKind::Polygon: {
            bool in = false;
            // `j` starts at the last point to close the outline. With no points the size wraps,
            // but the loop ends before using it.
            for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
                const Vec2 a = s.points[i], b = s.points[j];
                if ((a.y > d.y) != (b.y > d.y) && d.x < (b.x - a.x) * (d.y - a.y) / (b.y - a.y) + a.x) in = !in;
            }
            return in;
        }
    }
    return false;
}

// A shape's box in sprite units.
Rect ShapeBox(const Shape& s) {
    if (s.kind == ShapeKind::Circle) return {s.center.x - s.radius, s.center.y - s.radius, 2 * s.radius, 2 * s.radius};
    std::vector<Vec2> corners;
    if (s.kind == ShapeKind::Polygon) {
        for (const Vec2& q : s.points) corners.push_back({q.x + s.center.x, q.y + s.center.y});
    } else {
        const float r = s.rotation * 3.14159265f / 180.0f, hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
        for (const Vec2 c : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}})
            corners.push_back({s.center.x + c.x * std::cos(r) - c.y * std::sin(r), s.center.y + c.x * std::sin(r) + c.y * std::cos(r)});
    }
    Rect out;
    // Each corner gets a tiny size because Union would ignore a rectangle with none.
    for (const Vec2& c : corners) out = Union(out, Rect{c.x, c.y, 1e-6f, 1e-6f});
    return out;
}

// Reuses ItemRect on a copy of the item resized to the local box. The shift is multiplied on the
// right, so it applies in sprite units before the item's scale and rotation: a box from 10 to 30
// becomes size 20 around 20.
Rect OnScreen(const DrawItem& item, const Rect& local) {
    DrawItem box = item;
    box.size = local.size();
    box.transform = item.transform * Affine2::Translate(local.center());
    return ItemRect(box);
}

// The shape a world text is written on: the top-most one drawn before it
// that covers the point it is laid out around.
bool ShapeUnder(const DrawList& list, ItemRef text, Rect& box, std::string& name) {
    // Only the text's own layer is searched; a shape in another layer is not found.
    const DrawLayer& layer = list.layers[text.layer];
    const Vec2 at = layer.items[text.item].transform.Apply({0, 0});
    // Walks back from the item drawn just before the text, so the first hit is the one nearest to
    // it. `box` and `name` are written only on a hit.
    for (size_t i = text.item; i-- > 0;) {
        const DrawItem& it = layer.items[i];
        if (it.kind != DrawKind::Sprite || !it.sprite || it.color.a < 0.05f) continue;
        Affine2 back;
        // A transform without an inverse, such as a zero scale, has no area to write on.
        if (!it.transform.Invert(back)) continue;
        const Vec2 p = back.Apply(at);
        const std::vector<Shape>& shapes = it.sprite->shapes;
        for (size_t k = shapes.size(); k-- > 0;)
            if (Covers(shapes[k], p)) {
                box = OnScreen(it, ShapeBox(shapes[k]));
                name = it.sprite->id;
                return true;
            }
        // Tried after the shapes. An image counts with its whole box, whatever its pixels show at
        // that point.
        if (!it.sprite->image.empty() && std::abs(p.x) <= it.size.x * 0.5f && std::abs(p.y) <= it.size.y * 0.5f) {
            box = ItemRect(it);
            name = it.sprite->id;
            return true;
        }
    }
    return false;
}

void AddWritten(std::vector<Part>& out, const DrawList& list, const Text& t) {
    const std::string path = PathOf(t.gameObject());
    for (size_t l = 0; l < list.layers.size(); ++l)
        for (size_t i = 0; i < list.layers[l].items.size(); ++i) {
            const DrawItem& it = list.layers[l].items[i];
            // The text is compared as well as the path, since siblings with the same name share a
            // path. The first match ends the search, so a component gives at most one part.
            if (it.kind != DrawKind::Text || it.path != path || it.text != t.text.str() || !Shown(it)) continue;
            Part p;
            p.kind = PartKind::Written;
            p.name = "the text \"" + it.text + "\"";
            p.path = path;
            p.object = const_cast<GameObject*>(&t.gameObject());
            p.items.push_back({l, i});
            p.rect = ItemRect(it);
            p.text = it.text;
            // Outside the world layers the limit is the text's own box. In the world it is the
            // shape behind it, and when none is found `box` stays empty.
            if (!list.layers[l].world) {
                p.box = p.rect;
                p.boxName = "its box";
            } else if (ShapeUnder(list, {l, i}, p.box, p.boxName)) {
                p.boxName = "the shape it is written on (" + p.boxName + ")";
            }
            out.push_back(std::move(p));
            return;
        }
}

}  // namespace

// Order matters for hints and texts alike only through the lists themselves: `texts` follows draw
// order, and the pixel probe returns its results in that same order.
SceneParts ReadParts(const Scene& scene, const DrawList& list) {
    SceneParts sp;
    Items items(list);
    std::vector<Speaker> speakers;
    for (Character* c : scene.FindObjectsOfType<Character>())
        if (c->isActiveAndEnabled()) speakers.push_back({&c->gameObject(), c->characterName, c->dialogueBalloon.get()});
    for (ExtraCharacter* c : scene.FindObjectsOfType<ExtraCharacter>())
        if (c->isActiveAndEnabled()) speakers.push_back({&c->gameObject(), c->characterName, c->dialogueBalloon.get()});
    for (const Speaker& s : speakers) {
        AddBalloon(sp.parts, items, s);
        AddFace(sp.parts, items, s);
    }

    // Hints: the level's tutorial, the reminders of the HUD.
    for (Tutorial* t : scene.FindObjectsOfType<Tutorial>())
        for (const Ref<GameObject>& e : t->elements) AddHint(sp.parts, items, e.get());
    for (Reminder* r : scene.FindObjectsOfType<Reminder>()) AddHint(sp.parts, items, r->reminder.get());

    // The HUD.
    if (UIManager* ui = UIManager::instance.get()) {
        // The window is held by a general type, so its real type is checked before the cast; any
        // other window adds no HUD parts from this block.
        if (Window* w = ui->gameplayWindow.get(); w && w->GetType().IsA(GameplayWindow::StaticType())) {
            auto* hud = static_cast<GameplayWindow*>(w);
            // The parent of the level text is measured, so the badge includes what is drawn around
            // the number.
            if (Text* t = hud->txtLevel.get(); t && t->gameObject().parent())
                Add(sp.parts, items, PartKind::Hud, "the level badge", t->gameObject().parent(), false);
            if (Image* h = hud->hapticsButton.get()) Add(sp.parts, items, PartKind::Hud, "the haptics button", &h->gameObject(), false);
            // The holders are judged by their animator flag, as the objects may stay active while
            // hidden.
            if (Animator* o = hud->optionsHolder.get(); o && o->GetBool("isShown"))
                for (const Ref<OptionUI>& opt : hud->options)
                    if (opt) Add(sp.parts, items, PartKind::Hud, "an option button", &opt->gameObject(), false);
            if (Animator* inv = hud->inventoryHolder.get(); inv && inv->GetBool("isShown"))
                Add(sp.parts, items, PartKind::Hud, "the inventory bar", &inv->gameObject(), false);
            if (Animator* fade = hud->lightFade.get(); fade && fade->GetBool("isShown"))
                Add(sp.parts, items, PartKind::Modal, "the dimming layer", &fade->gameObject(), false);
        }
    }
    // Each child becomes its own part, so the gaps between the buttons are not treated as HUD.
    for (ComfortsHud* c : scene.FindObjectsOfType<ComfortsHud>())
        for (size_t i = 0; i < c->gameObject().childCount(); ++i) {
            GameObject* b = c->gameObject().child(i);
            Add(sp.parts, items, PartKind::Hud, "the " + b->name + " button", b, false);
        }
    for (CurrencyCounter* c : scene.FindObjectsOfType<CurrencyCounter>())
        Add(sp.parts, items, PartKind::Hud, "the money counter", &c->gameObject(), false);

    // Minigames open over the level: what they show is a modal layer.
    for (MinigameHub* hub : scene.FindObjectsOfType<MinigameHub>())
        for (const Ref<GameObject>& e : hub->elements)
            if (e && e->activeInHierarchy()) Add(sp.parts, items, PartKind::Modal, "the " + e->name + " minigame", e.get(), false);

    // Covers balloon lines and HUD texts too, so one text can appear both under its own kind and
    // as a written text.
    for (Text* t : scene.FindObjectsOfType<Text>())
        if (t->isActiveAndEnabled()) AddWritten(sp.parts, list, *t);

    // Recorded whether or not the item is drawn or being dragged.
    for (Draggable* d : scene.FindObjectsOfType<Draggable>()) sp.carried.push_back(PathOf(d->gameObject()));
    for (size_t l = 0; l < list.layers.size(); ++l)
        for (size_t i = 0; i < list.layers[l].items.size(); ++i) {
            const DrawItem& it = list.layers[l].items[i];
            // Stricter than the visibility limit of 0.05: a text less than half opaque, as during
            // a fade, is not measured.
            if (it.kind == DrawKind::Text && Shown(it) && it.color.a >= 0.5f) sp.texts.push_back({l, i});
        }
    return sp;
}

}  // namespace mw::look
