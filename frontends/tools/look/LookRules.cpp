#include "frontends/tools/look/LookRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mw::look {
namespace {

std::string Num(float v, int decimals = 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

// The glyphs' box where the probe saw them, else the item's own box.
Rect TextRect(const DrawList& list, const SceneParts& parts, const std::vector<TextInk>& inks, ItemRef ref, bool& drawn) {
    for (size_t i = 0; i < parts.texts.size() && i < inks.size(); ++i)
        if (parts.texts[i] == ref) {
            drawn = inks[i].drawn;
            return inks[i].ink;
        }
    drawn = true;
    return ItemRect(list.layers[ref.layer].items[ref.item]);
}

// A part's box with its texts where their glyphs are.
Rect Seen(const Part& p, const DrawList& list, const SceneParts& parts, const std::vector<TextInk>& inks) {
    if (p.kind == PartKind::Hint) return p.rect;  // its words, not the gliding hand
    Rect r;
    for (const ItemRef& ref : p.items) {
        const DrawItem& it = list.layers[ref.layer].items[ref.item];
        if (it.kind == DrawKind::Text) {
            bool drawn = false;
            const Rect t = TextRect(list, parts, inks, ref, drawn);
            if (drawn) r = Union(r, t);
        } else {
            r = Union(r, ItemRect(it));
        }
    }
    return r;
}

bool Inside(const Rect& r, float x0, float y0, float x1, float y1, float slack = 1) {
    return r.x >= x0 - slack && r.y >= y0 - slack && r.x + r.width <= x1 + slack && r.y + r.height <= y1 + slack;
}

bool Foreground(PartKind k) {
    return k == PartKind::Balloon || k == PartKind::BalloonText || k == PartKind::NameTag || k == PartKind::Hint;
}

bool SameOwner(const Part& a, const Part& b) {
    if (a.owner && a.owner.get() == b.owner.get()) return true;
    return a.object && a.object.get() == b.object.get();
}

// The order the frame draws in: layers, then items.
bool DrawnAfter(ItemRef a, ItemRef b) { return a.layer != b.layer ? a.layer > b.layer : a.item > b.item; }

bool OwnedBy(const std::string& path, const std::string& prefix) {
    return path == prefix || (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/');
}

const TextInk* InkOf(const SceneParts& parts, const std::vector<TextInk>& inks, ItemRef ref) {
    for (size_t i = 0; i < parts.texts.size() && i < inks.size(); ++i)
        if (parts.texts[i] == ref) return &inks[i];
    return nullptr;
}

// The balloon, tag, hint or HUD part a text item belongs to, if any.
const Part* HolderOf(const SceneParts& parts, ItemRef ref) {
    for (const Part& p : parts.parts) {
        if (p.kind == PartKind::Written || p.kind == PartKind::Face || p.kind == PartKind::Tail || p.kind == PartKind::Modal) continue;
        for (const ItemRef& r : p.items)
            if (r == ref) return &p;
    }
    return nullptr;
}

// The sides `r` reaches out of `box` on ("at the left and right").
std::string Sides(const Rect& r, const Rect& box, float slack) {
    std::vector<const char*> sides;
    if (r.x < box.x - slack) sides.push_back("left");
    if (r.x + r.width > box.x + box.width + slack) sides.push_back("right");
    if (r.y + r.height > box.y + box.height + slack) sides.push_back("top");
    if (r.y < box.y - slack) sides.push_back("bottom");
    std::string out;
    for (size_t i = 0; i < sides.size(); ++i) out += std::string(i == 0 ? "at the " : i + 1 == sides.size() ? " and " : ", ") + sides[i];
    return out;
}

}  // namespace

std::vector<Problem> CheckFrame(const SceneParts& parts, const DrawList& list, const std::vector<TextInk>& inks,
                                const ScreenArea& screen) {
    std::vector<Problem> out;
    auto add = [&](const char* kind, std::string message, const Part& p) { out.push_back({kind, std::move(message), p.object}); };

    // On the screen, and inside the safe area.
    for (const Part& p : parts.parts) {
        if (!Foreground(p.kind)) continue;
        const Rect r = Seen(p, list, parts, inks);
        if (r.width <= 0 || r.height <= 0) continue;
        if (!Inside(r, 0, 0, screen.width, screen.height)) {
            add("off-screen", p.name + " leaves the screen (" + Num(r.x) + ".." + Num(r.x + r.width) + " × " + Num(r.y) +
                                  ".." + Num(r.y + r.height) + " on a " + Num(screen.width) + " × " + Num(screen.height) + " screen)",
                p);
        } else if (!Inside(r, screen.left, screen.bottom, screen.width - screen.right, screen.height - screen.top)) {
            add("safe-area", p.name + " reaches outside the phone's safe area", p);
        }
    }

    // A line's text stays inside its balloon.
    for (const Part& t : parts.parts) {
        if (t.kind != PartKind::BalloonText) continue;
        const Part* body = parts.Find(PartKind::Balloon, t.owner.get());
        if (!body) continue;
        const Rect r = Seen(t, list, parts, inks);
        if (r.width > 0 && !Inside(r, body->rect.x, body->rect.y, body->rect.x + body->rect.width, body->rect.y + body->rect.height, 2))
            add("off-screen", t.name + " \"" + t.text + "\" runs out of the balloon", t);
    }

    // Overlaps: a balloon, name tag or hint over the HUD, another's text or balloon, or a face.
    for (size_t i = 0; i < parts.parts.size(); ++i) {
        const Part& a = parts.parts[i];
        if (!Foreground(a.kind) || a.kind == PartKind::BalloonText) continue;
        const Rect ra = Seen(a, list, parts, inks);
        for (size_t j = 0; j < parts.parts.size(); ++j) {
            const Part& b = parts.parts[j];
            if (i == j || SameOwner(a, b) && b.kind != PartKind::Face) continue;
            const bool hud = b.kind == PartKind::Hud;
            const bool face = b.kind == PartKind::Face;
            const bool other = Foreground(b.kind) && !SameOwner(a, b) && j > i;  // each pair once
            if (!hud && !face && !other) continue;
            if (face && a.kind == PartKind::Hint && a.owner && a.owner.get() == b.owner.get()) continue;
            const Rect rb = b.kind == PartKind::BalloonText || b.kind == PartKind::Hint || b.kind == PartKind::NameTag
                                ? Seen(b, list, parts, inks)
                                : b.rect;
            if (!Overlap(ra, rb, 2)) continue;
            add("overlap", a.name + " overlaps " + b.name, a);
        }
    }

    // Texts of the scene inside what they are written on, on no more lines
    // than it holds; and clear of the HUD.
    for (const Part& w : parts.parts) {
        if (w.kind != PartKind::Written) continue;
        const ItemRef ref = w.items.front();
        const Part* holder = HolderOf(parts, ref);
        if (holder && holder->kind == PartKind::BalloonText) continue;  // held to its balloon above
        const DrawItem& it = list.layers[ref.layer].items[ref.item];
        const TextInk* ink = InkOf(parts, inks, ref);
        std::string name = w.name, box = w.boxName, verb = "s";
        // A hint's or tag's words are changed where the hint or tag is.
        const Part& at = holder && (holder->kind == PartKind::Hint || holder->kind == PartKind::NameTag) ? *holder : w;
        if (holder && holder->kind == PartKind::Hint) name = "the words of " + holder->name, box = "its pill", verb = "";
        if (holder && holder->kind == PartKind::NameTag) name = holder->name + " \"" + w.text + "\"", box = "the tag";
        bool fits = true;
        if (ink && ink->lines > 1 && it.size.y > 0 && ink->lineSkip > 0) {
            const int holds = std::max(1, 1 + static_cast<int>(std::floor((it.size.y - ink->lineHeight) / ink->lineSkip + 0.01f)));
            if (ink->lines > holds) {
                fits = false;
                add("text-fit", name + " wrap" + verb + " onto " + std::to_string(ink->lines) + " lines where " + box + " holds " +
                                    std::to_string(holds),
                    at);
            }
        }
        bool drawn = false;
        const Rect r = TextRect(list, parts, inks, ref, drawn);
        if (fits && drawn && w.box.width > 0 && !Inside(r, w.box.x, w.box.y, w.box.x + w.box.width, w.box.y + w.box.height, 2))
            add("text-fit", name + " run" + verb + " out of " + box + " " + Sides(r, w.box, 2), at);
        // Texts a balloon, tag, hint or the HUD holds are weighed with them.
        if (holder || !drawn) continue;
        for (const Part& hud : parts.parts)
            if (hud.kind == PartKind::Hud && Overlap(r, hud.rect, 2)) add("overlap", name + " overlaps " + hud.name, w);
    }

    // Option cards clear of the inventory bar, which would cut their captions.
    for (const Part& o : parts.parts) {
        if (o.kind != PartKind::Hud || o.name != "an option button") continue;
        for (const Part& bar : parts.parts)
            if (bar.kind == PartKind::Hud && bar.name == "the inventory bar" && Overlap(o.rect, bar.rect, 2))
                add("overlap", o.name + " (" + o.text + ") overlaps " + bar.name, o);
    }

    // Contrast, on the pixels under each text.
    for (size_t i = 0; i < parts.texts.size() && i < inks.size(); ++i) {
        const TextInk& ink = inks[i];
        if (!ink.drawn || ink.contrast >= kMinContrast) continue;
        const DrawItem& it = list.layers[parts.texts[i].layer].items[parts.texts[i].item];
        Problem p{"contrast", "the text \"" + it.text + "\" stands out " + Num(ink.contrast, 1) + ":1 from what is under it (at least " +
                                   Num(kMinContrast, 1) + ":1 is needed)", {}};
        for (const Part& part : parts.parts)
            for (const ItemRef& r : part.items)
                if (r == parts.texts[i]) p.object = part.object;
        out.push_back(std::move(p));
    }

    // One hint at a time.
    std::vector<const Part*> hints;
    for (const Part& p : parts.parts)
        if (p.kind == PartKind::Hint) hints.push_back(&p);
    if (hints.size() > 1) {
        std::string all;
        for (const Part* h : hints) all += (all.empty() ? "" : " and ") + ("\"" + h->text + "\"");
        add("two-hints", std::to_string(hints.size()) + " hints at once: " + all, *hints[1]);
    }

    // Nothing over a modal layer but what it brings with it.
    for (const Part& modal : parts.parts) {
        if (modal.kind != PartKind::Modal || modal.items.empty()) continue;
        const bool dim = modal.name == "the dimming layer";
        ItemRef first = modal.items.front();
        for (const ItemRef& r : modal.items)
            if (DrawnAfter(first, r)) first = r;
        std::vector<const Part*> games;
        for (const Part& p : parts.parts)
            if (p.kind == PartKind::Modal && &p != &modal) games.push_back(&p);
        for (const Part& h : parts.parts) {
            if (h.kind != PartKind::Hint) continue;
            bool after = false;
            for (const ItemRef& r : h.items) after = after || DrawnAfter(r, first);
            if (!after) continue;
            // A hint that points into the minigame belongs to it.
            bool ofGame = false;
            for (const Part* g : games) ofGame = ofGame || Overlap(h.reach, g->rect);
            if (!dim && Overlap(h.reach, modal.rect)) ofGame = true;
            if (!ofGame) add("over-modal", h.name + " is drawn over " + modal.name, h);
        }
        if (!dim || !list.layers[first.layer].world) continue;
        // World things drawn above the dimming that are no part of an open minigame.
        std::vector<std::string> reported;
        const auto& world = list.layers[first.layer].items;
        for (size_t i = first.item + 1; i < world.size(); ++i) {
            const DrawItem& it = world[i];
            if (it.color.a < 0.3f || (it.kind == DrawKind::Sprite && !it.sprite) || OwnedBy(it.path, modal.path)) continue;
            if (!Overlap(ItemRect(it), Rect{0, 0, screen.width, screen.height})) continue;  // off the screen: not seen
            bool ofGame = false;
            for (const Part* g : games) ofGame = ofGame || OwnedBy(it.path, g->path);
            for (const std::string& c : parts.carried) ofGame = ofGame || OwnedBy(it.path, c);
            if (ofGame) continue;
            // Name the thing by the level's child it belongs to.
            std::string top = it.path;
            for (int slashes = 0, k = 0; k < static_cast<int>(top.size()); ++k)
                if (top[k] == '/' && ++slashes == 4) {
                    top.resize(k);
                    break;
                }
            bool seen = false;
            for (const std::string& s : reported) seen = seen || s == top;
            if (seen) continue;
            reported.push_back(top);
            const Rect r = ItemRect(it);
            out.push_back({"over-modal", top + " is drawn over " + modal.name + " (at " + Num(r.x + r.width / 2) + ", " +
                                             Num(r.y + r.height / 2) + ")",
                           {}});
        }
    }

    // Tails point at their speaker: the speaker's face lies beyond the tail,
    // seen from the balloon, within the tail's side of the balloon.
    for (const Part& tail : parts.parts) {
        if (tail.kind != PartKind::Tail) continue;
        const Part* body = parts.Find(PartKind::Balloon, tail.owner.get());
        const Part* face = parts.Find(PartKind::Face, tail.owner.get());
        if (!body || !face) continue;
        const float tx = tail.rect.x + tail.rect.width * 0.5f, ty = tail.rect.y + tail.rect.height * 0.5f;
        const float fx = face->rect.x + face->rect.width * 0.5f, fy = face->rect.y + face->rect.height * 0.5f;
        const float bx = body->rect.x + body->rect.width * 0.5f, by = body->rect.y + body->rect.height * 0.5f;
        // The tail's direction from the balloon and the speaker's: within 35 degrees.
        const float ax = tx - bx, ay = ty - by, cx = fx - tx, cy = fy - ty;
        const float la = std::sqrt(ax * ax + ay * ay), lc = std::sqrt(cx * cx + cy * cy);
        if (la < 1 || lc < 1) continue;
        const float cosine = (ax * cx + ay * cy) / (la * lc);
        const bool faceBelow = fy < body->rect.y;
        const bool overHead = std::abs(tx - fx) <= std::max(face->rect.width * 0.75f, 90.0f);
        if (cosine < std::cos(35.0f * 3.14159265f / 180.0f) && !(faceBelow && overHead))
            add("tail", tail.name + " does not point at " + face->name.substr(0, face->name.size() - 7) + " (it is " +
                            Num(std::abs(tx - fx)) + " px to the side)",
                tail);
    }
    return out;
}

}  // namespace mw::look
