#include "frontends/tools/look/SceneParts.h"

#include <algorithm>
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
    }
    return "?";
}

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

Rect ItemRect(const DrawItem& item) {
    const float hx = item.size.x * 0.5f, hy = item.size.y * 0.5f;
    const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& c : corners) {
        const Vec2 p = item.transform.Apply(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Rect& a, const Rect& b, float margin) {
    return a.x + margin < b.x + b.width && b.x + margin < a.x + a.width && a.y + margin < b.y + b.height &&
           b.y + margin < a.y + a.height;
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.width <= 0 && a.height <= 0) return b;
    if (b.width <= 0 && b.height <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Shrink(const Rect& r, float f) {
    return {r.x + r.width * f, r.y + r.height * f, r.width * (1 - 2 * f), r.height * (1 - 2 * f)};
}

const Part* SceneParts::Find(PartKind kind, const GameObject* owner) const {
    for (const Part& p : parts)
        if (p.kind == kind && p.owner.get() == owner) return &p;
    return nullptr;
}

namespace {

bool Shown(const DrawItem& item) {
    if (item.color.a < 0.05f) return false;
    if (item.kind == DrawKind::Text) return item.visibleBytes > 0 && !item.text.empty();
    if (item.kind == DrawKind::Sprite && !item.sprite) return false;
    return item.size.x != 0 && item.size.y != 0;
}

// Draw items by object path prefix: `exact` takes only the object's own.
class Items {
public:
    explicit Items(const DrawList& list) : list_(list) {}

    void Collect(const std::string& path, bool exact, Part& part) const {
        for (size_t l = 0; l < list_.layers.size(); ++l) {
            const auto& items = list_.layers[l].items;
            for (size_t i = 0; i < items.size(); ++i) {
                const DrawItem& it = items[i];
                if (!Shown(it)) continue;
                const bool same = it.path == path;
                const bool inside = !exact && it.path.size() > path.size() && it.path.compare(0, path.size(), path) == 0 &&
                                    it.path[path.size()] == '/';
                if (!same && !inside) continue;
                part.items.push_back({l, i});
                part.rect = Union(part.rect, ItemRect(it));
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

struct Speaker {
    const GameObject* object;
    std::string name;
    DialogueBoxUI* balloon;
};

void AddBalloon(std::vector<Part>& out, const Items& items, const Speaker& s) {
    DialogueBoxUI* b = s.balloon;
    if (!b || !b->isActiveAndEnabled()) return;
    if (Animator* a = b->anim.get(); a && !a->GetBool("isShown")) return;
    const std::string who = s.name + "'s ";
    if (Image* body = b->sprBalloon.get()) {
        if (!Add(out, items, PartKind::Balloon, who + "balloon", &body->gameObject(), true, s.object)) return;
        // The arrow belongs to the balloon's outline.
        if (GameObject* arrow = b->continueArrow.get(); arrow && arrow->activeInHierarchy()) {
            Part tmp;
            items.Collect(PathOf(*arrow), false, tmp);
            out.back().rect = Union(out.back().rect, tmp.rect);
            out.back().items.insert(out.back().items.end(), tmp.items.begin(), tmp.items.end());
        }
    }
    if (Text* t = b->txtBalloon.get()) Add(out, items, PartKind::BalloonText, who + "line", &t->gameObject(), true, s.object);
    if (RectTransform* tag = b->nameTag.get())
        Add(out, items, PartKind::NameTag, who + "name tag", &tag->gameObject(), false, s.object);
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
    if (!Add(out, items, PartKind::Face, s.name + "'s face", skull ? skull : head, skull != nullptr, s.object)) return;
    // Hair and the top of the skull may sit under a balloon: the face is the middle.
    out.back().rect = Shrink(out.back().rect, 0.15f);
}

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
    if (!Add(out, items, PartKind::Hint, "", hint, false)) return;
    Part& p = out.back();
    p.text = HintText(*hint);
    if (p.text.empty()) {
        out.pop_back();  // a hand alone, between its passes
        return;
    }
    p.name = "the hint \"" + p.text + "\"";
    // It is read where its words are; its hand may glide over anything.
    Rect words;
    for (const ItemRef& r : p.items) {
        const std::string& path = items.Path(r);
        if (path.find("/Label") != std::string::npos || path.find("/One") != std::string::npos ||
            path.find("/Two") != std::string::npos || items.IsText(r))
            words = Union(words, items.RectOf(r));
    }
    p.reach = p.rect;
    if (words.width > 0) p.rect = words;
}

}  // namespace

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
        if (Window* w = ui->gameplayWindow.get(); w && w->GetType().IsA(GameplayWindow::StaticType())) {
            auto* hud = static_cast<GameplayWindow*>(w);
            if (Text* t = hud->txtLevel.get(); t && t->gameObject().parent())
                Add(sp.parts, items, PartKind::Hud, "the level badge", t->gameObject().parent(), false);
            if (Image* h = hud->hapticsButton.get()) Add(sp.parts, items, PartKind::Hud, "the haptics button", &h->gameObject(), false);
            if (Animator* o = hud->optionsHolder.get(); o && o->GetBool("isShown"))
                for (const Ref<OptionUI>& opt : hud->options)
                    if (opt) Add(sp.parts, items, PartKind::Hud, "an option button", &opt->gameObject(), false);
            if (Animator* inv = hud->inventoryHolder.get(); inv && inv->GetBool("isShown"))
                Add(sp.parts, items, PartKind::Hud, "the inventory bar", &inv->gameObject(), false);
            if (Animator* fade = hud->lightFade.get(); fade && fade->GetBool("isShown"))
                Add(sp.parts, items, PartKind::Modal, "the dimming layer", &fade->gameObject(), false);
        }
    }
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

    for (Draggable* d : scene.FindObjectsOfType<Draggable>()) sp.carried.push_back(PathOf(d->gameObject()));
    for (size_t l = 0; l < list.layers.size(); ++l)
        for (size_t i = 0; i < list.layers[l].items.size(); ++i) {
            const DrawItem& it = list.layers[l].items[i];
            if (it.kind == DrawKind::Text && Shown(it) && it.color.a >= 0.5f) sp.texts.push_back({l, i});
        }
    return sp;
}

}  // namespace mw::look
