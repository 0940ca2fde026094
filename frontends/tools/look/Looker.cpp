/*
 * Replays the story through the explorer and gathers a list of distinct visual problems, each with
 * the place to edit and the actions that lead to it. Look gives the explorer a callback; OnMoment
 * lets the game settle, Check lays out the frame, reads its parts and applies the rules, and
 * Report merges repeats and hands new findings to the picture function. Some rules compare a frame
 * with earlier ones, so the moments of a game must arrive in play order, starting with its load,
 * which resets that memory. Screen size and insets are global and are changed only while the
 * explorer runs.
 */
#include "frontends/tools/look/Looker.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <set>

#include "frontends/tools/explore/ActionFinder.h"
#include "frontends/tools/explore/ScreenPoints.h"
#include "platform/camera/Screen.h"
#include "platform/i18n/Strings.h"
#include "platform/engine/Template.h"
#include "platform/render/RenderSystem.h"
#include "story/Level.h"
#include "story/StoryRecords.h"

namespace mw::look {
namespace {

// A node's object name: its own, else that of the root it places.
bool NamedAs(const Content& content, const Value& node, const std::string& name) {
    // Each pass answers from an explicit name or steps to the first root of the placed template,
    // so a template that places another is followed to the end. A name that is not a string ends
    // the search with false.
    for (const Value* v = &node; v;) {
        if (const Value* n = v->Find("name")) return n->IsString() && n->AsString() == name;
        const Template* placed = PlacedTemplate(*v, &content);
        v = placed && !placed->roots.empty() ? &placed->roots[0] : nullptr;
    }
    return false;
}

// The loop does not stop at a match, so of several children with the same name the last one is
// returned; null when there is no children array or no match.
const Value* ChildNamed(const Content& content, const Value& node, const std::string& name) {
    const Value* kids = node.Find("children");
    const Value* found = nullptr;
    if (kids && kids->IsArray())
        for (const Value& k : kids->items())
            if (NamedAs(content, k, name)) found = &k;
    return found;
}

// The template and JSON path an object was made from: up to the first
// ancestor named like a template (a level, the hub, a dragged item), else
// the scene, then down by child names.
void PlaceOf(const Content& content, const GameObject* o, std::string& file, std::string& where) {
    // Without an object both outputs keep their values, so such a finding has an empty file and
    // path.
    if (!o) return;
    std::vector<const GameObject*> chain;
    const Template* t = nullptr;
    // The climb fills the chain from the object upwards and stops at the nearest ancestor that
    // names a template. If none does, the last lookup leaves `t` null and the scene is tried
    // instead.
    for (const GameObject* p = o; p; p = p->parent()) {
        chain.push_back(p);
        if ((t = content.FindTemplate(p->name))) break;
    }
    const Value* v = nullptr;
    if (t && !t->roots.empty()) {
        v = &t->roots[0];
        // `v` already stands for this last entry, so only the steps below it remain: for Level/A/B
        // with a template named Level, the chain B, A, Level becomes B, A.
        chain.pop_back();
    } else if ((t = content.scene())) {
        const GameObject* top = chain.back();
        for (const Value& r : t->roots)
            if (const Value* n = r.Find("name"); n && n->IsString() && n->AsString() == top->name) v = &r;
        chain.pop_back();
    }
    if (!t || !v) return;
    file = t->file;
    // The chain is stored child first, so it is read backwards to go down from the root.
    for (size_t i = chain.size(); i-- > 0;) {
        const Value* next = ChildNamed(content, *v, chain[i]->name);
        // A child the node does not write comes from the template it places.
        while (!next) {
            const Template* placed = PlacedTemplate(*v, &content);
            if (!placed || placed->roots.empty()) break;
            // The file changes together with `v`; otherwise the JSON path would be reported
            // against the template that places this one.
            file = placed->file;
            v = &placed->roots[0];
            next = ChildNamed(content, *v, chain[i]->name);
        }
        // Else it was made at run time (the hub under its loader): the one
        // template whose root it is.
        if (!next) {
            const Template* made = nullptr;
            int found = 0;
            for (const auto& [id, tmpl] : content.templates())
                if (!tmpl->roots.empty() && NamedAs(content, tmpl->roots[0], chain[i]->name)) made = tmpl.get(), ++found;
            // With no match or several, the descent stops and the finding names the deepest node
            // reached so far.
            if (found != 1) break;
            file = made->file;
            next = &made->roots[0];
        }
        v = next;
    }
    where = v->Where();
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// An empty `under` means that no action now on offer fits the hint, which Stale relies on.
struct HintSeen {
    std::string text;
    std::set<std::string> under;  // labels of the actions it points at
};

// Keeps references to the content, the options and the picture function, so all three must outlive
// it. Findings and their keys cover the whole run, while the hint and load members belong to the
// game being played.
class Looker {
public:
    Looker(const Content& content, const LookOptions& options, PixelProbe* probe, const ShotFn& shot)
        : content_(content), options_(options), probe_(probe), shot_(shot) {}

    void OnMoment(explore::ExploreGame& g, const explore::Moment& m);
    LookResult& result() { return result_; }

private:
    void Check(explore::ExploreGame& g, const std::string& moment, const explore::Moment& m, bool atWait);
    void Report(const Problem& p, const std::string& moment, const explore::Moment& m, const DrawList& list);
    std::string Describe(explore::ExploreGame& g, const explore::Moment& m) const;
    std::map<std::string, HintSeen> HintsNow(explore::ExploreGame& g, const SceneParts& parts);
    void Stale(explore::ExploreGame& g, const SceneParts& parts, const DrawList& list, const explore::Moment& m,
               const std::string& moment, bool atWait);
    void Parts(const SceneParts& parts, const DrawList& list, std::map<std::string, std::set<std::string>>& out) const;

    const Content& content_;
    const LookOptions& options_;
    PixelProbe* probe_;
    const ShotFn& shot_;
    LookResult result_;
    // An index rather than a pointer, because the findings vector moves its elements as it grows.
    std::map<std::string, size_t> seen_;  // finding key → index
    int level_ = 0;

    // The game being played now (reset at its load).
    std::map<std::string, HintSeen> lastHints_;
    // Length of the action path at the last look; a longer one tells Stale that the player has
    // acted since.
    size_t lastPathSize_ = 0;
    std::map<std::string, std::string> done_;  // hint path → the action that did what it asks
    std::map<std::string, std::set<std::string>> loadParts_;
    bool comparedLoad_ = false;
};

std::string Looker::Describe(explore::ExploreGame& g, const explore::Moment& m) const {
    Level* l = g.level();
    if (m.kind == "line" && l && l->currentScriptableLevel) {
        const ScriptableLevel* b = l->currentScriptableLevel;
        // The line on show is one behind the level's counter: at 3 it is dialogues[2]. An index
        // out of range falls through to the plain moment kind.
        const int i = l->currentDialogue() - 1;
        if (i >= 0 && i < static_cast<int>(b->dialogues.size()))
            return "at the line " + Quote(b->dialogues[i].dialogue) + " (" + b->file + " " + b->where + "/dialogues/" +
                   std::to_string(i) + ")";
    }
    if (m.kind == "hub") return "in the police department, at the line " + Quote(m.what);
    if (m.kind == "wait") return "while the level waits for: " + m.what;
    if (m.kind == "ending") return "on the result (" + m.what + ")";
    if (m.kind == "load") return "right after the level loads";
    return m.kind;
}

void Looker::Parts(const SceneParts& parts, const DrawList& list, std::map<std::string, std::set<std::string>>& out) const {
    // Which of hair and beard each character shows.
    for (const Part& face : parts.parts) {
        if (face.kind != PartKind::Face || !face.owner) continue;
        const std::string owner = PathOf(*face.owner);
        std::set<std::string>& kinds = out[owner];
        for (const DrawLayer& layer : list.layers)
            for (const DrawItem& it : layer.items) {
                // Nearly transparent items do not count as shown, so hair that is present but
                // faded out is treated as not drawn.
                if (it.color.a < 0.05f || it.path.compare(0, owner.size(), owner) != 0) continue;
                if (it.path.find("/Hair_") != std::string::npos) kinds.insert("hair");
                if (it.path.find("/Beard_") != std::string::npos) kinds.insert("beard");
            }
    }
}

// Matches each visible hint, keyed by its path, with the labels of the available actions it may be
// asking for. Options and drops are matched by the sort of hint, other actions by where they are.
std::map<std::string, HintSeen> Looker::HintsNow(explore::ExploreGame& g, const SceneParts& parts) {
    std::map<std::string, HintSeen> now;
    std::vector<explore::Action> actions = explore::FindActions(g);
    for (const Part& h : parts.parts) {
        if (h.kind != PartKind::Hint) continue;
        HintSeen& s = now[h.path];
        s.text = h.text;
        // Uses the full reach, hand included, widened by 150 pixels on each side: a reach from x
        // 400 to 500 accepts tap points from 250 to 650.
        const Rect area{h.reach.x - 150, h.reach.y - 150, h.reach.width + 300, h.reach.height + 300};
        // What the hint asks is judged by its English, in whatever language it shows.
        const std::string said = Strings::Get().SourceOf(h.text);
        const bool drag = said.rfind("Drag", 0) == 0 || said.find("drag") != std::string::npos;
        // The HUD's reminders are about the options and the inventory.
        const bool hud = h.path.find("/HUD/") != std::string::npos;
        for (const explore::Action& a : actions) {
            if (a.kind == explore::Action::Kind::Option) {
                if (hud) s.under.insert(a.label);
                continue;
            }
            // A drop is accepted wherever it would land, so any drop on offer keeps a drag hint
            // valid.
            if (a.kind == explore::Action::Kind::Drop) {
                if (drag) s.under.insert(a.label);
                continue;
            }
            GameObject* o = a.object.get();
            if (!o) continue;
            Vec2 at;
            bool hit = false;
            // HUD reminders skip this test, so a level object that happens to lie near one is not
            // taken for what it asks.
            if (!hud && explore::TapPoint(*o, at))
                hit = at.x >= area.x && at.x <= area.x + area.width && at.y >= area.y && at.y <= area.y + area.height;
            if (a.kind != explore::Action::Kind::Tap)  // a minigame: the hint belongs to it when over it
                for (const Part& p : parts.parts)
                    if (p.kind == PartKind::Modal && p.object.get() && explore::Inside(o, *p.object) && Overlap(area, p.rect))
                        hit = true;
            if (hit) s.under.insert(a.label);
        }
    }
    return now;
}

void Looker::Stale(explore::ExploreGame& g, const SceneParts& parts, const DrawList& list, const explore::Moment& m,
                   const std::string& moment, bool atWait) {
    const std::vector<std::string>& path = *m.path;
    // Only the newest action is compared, with the hints kept from the last wait; those it
    // satisfies are marked done.
    if (path.size() > lastPathSize_ && !path.empty()) {
        const std::string& did = path.back();
        for (const auto& [hint, seen] : lastHints_)
            if (seen.under.count(did)) done_[hint] = did;
    }
    lastPathSize_ = path.size();
    std::map<std::string, HintSeen> now = HintsNow(g, parts);
    // A hint hidden and shown again asks afresh.
    for (auto it = done_.begin(); it != done_.end();) it = now.count(it->first) ? std::next(it) : done_.erase(it);
    for (const auto& [hint, seen] : now) {
        const Part* part = nullptr;
        for (const Part& p : parts.parts)
            if (p.kind == PartKind::Hint && p.path == hint) part = &p;
        auto d = done_.find(hint);
        bool othersLeft = false;
        // With "tap A" done and A and B still under the hint, B keeps it valid; with only A, or
        // nothing, left, it is stale.
        for (const std::string& u : seen.under) othersLeft = othersLeft || (d == done_.end() || u != d->second);
        if (d != done_.end() && !othersLeft) {
            Report({"stale-hint", "the hint " + Quote(seen.text) + " is still shown after the player did what it asks (" + d->second + ")",
                    part ? part->object : Ref<GameObject>{}},
                   moment, m, list);
        } else if (atWait && seen.under.empty()) {
            Report({"stale-hint", "the hint " + Quote(seen.text) + " asks for something the scene does not offer now",
                    part ? part->object : Ref<GameObject>{}},
                   moment, m, list);
        }
    }
    // Only waits replace the remembered hints, so lines shown between a wait and the next look do
    // not erase what the player was asked.
    if (atWait) lastHints_ = std::move(now);
}

void Looker::Report(const Problem& p, const std::string& moment, const explore::Moment& m, const DrawList& list) {
    LookFinding f;
    f.kind = p.kind;
    f.message = p.message;
    PlaceOf(content_, p.object.get(), f.file, f.where);
    // Level, moment and action path stay out of the key, so one problem seen at ten lines is one
    // finding with a count of 10 that keeps the details of its first sighting.
    const std::string key = f.kind + "\n" + f.message + "\n" + f.file + "\n" + f.where;
    if (auto it = seen_.find(key); it != seen_.end()) {
        result_.findings[it->second].count += 1;
        return;
    }
    f.level = level_;
    f.moment = moment;
    f.path = *m.path;
    // Must run before the push: the current size is the index the new finding will get.
    seen_.emplace(key, result_.findings.size());
    result_.findings.push_back(std::move(f));
    if (shot_) {
        char name[64];
        // The size is read after the push, so numbering starts at 1: a first overlap found in
        // level 3 gives "level03-001-overlap".
        std::snprintf(name, sizeof name, "level%02d-%03zu-%s", level_, result_.findings.size(), p.kind.c_str());
        shot_(list, name);
    }
}

void Looker::Check(explore::ExploreGame& g, const std::string& moment, const explore::Moment& m, bool atWait) {
    DrawList list;
    // Parts and text measurements refer to items by their index in this list, so the same list
    // must serve the whole check.
    CollectDrawList(g.scene(), list);
    SceneParts parts = ReadParts(g.scene(), list);
    std::vector<TextInk> inks;
    if (probe_) inks = probe_->MeasureTexts(list, parts.texts);
    result_.moments += 1;
    for (const Problem& p : CheckFrame(parts, list, inks, options_.screen)) Report(p, moment, m, list);
    Stale(g, parts, list, m, moment, atWait);
    // The load frame is compared once per game, with the first moment that follows it.
    if (!comparedLoad_ && m.kind != "load") {
        comparedLoad_ = true;
        std::map<std::string, std::set<std::string>> later;
        Parts(parts, list, later);
        for (const auto& [who, kinds] : later)
            for (const std::string& k : kinds) {
                auto it = loadParts_.find(who);
                if (it != loadParts_.end() && it->second.count(k)) continue;
                // Takes the last path segment; without a slash, npos + 1 wraps to 0 and the whole
                // path is used.
                const std::string name = who.substr(who.rfind('/') + 1);
                Problem p{"half-built", name + " is drawn without " + k + " in the first frame after the load (" + k +
                                            " shows by " + moment.substr(0, moment.find(" (")) + ")",
                          {}};
                for (const Part& part : parts.parts)
                    if (part.kind == PartKind::Face && part.owner && PathOf(*part.owner) == who) p.object = part.owner;
                // The moment names the load, but the picture and the action path come from the
                // current frame, the only one whose draw list is at hand.
                Report(p, "right after the level loads", m, list);
            }
    }
    if (m.kind == "load") {
        loadParts_.clear();
        Parts(parts, list, loadParts_);
    }
}

void Looker::OnMoment(explore::ExploreGame& g, const explore::Moment& m) {
    // The reset has to come before Check, or Stale would compare the new game's path and hints
    // with those of the previous one.
    if (m.kind == "load") {
        auto it = g.values().find("CurrentLevel");
        // A value that is missing or not an int gives level 0.
        const int* n = it != g.values().end() ? std::get_if<int>(&it->second) : nullptr;
        level_ = n ? *n : 0;
        lastHints_.clear();
        lastPathSize_ = 0;
        done_.clear();
        comparedLoad_ = false;
        Check(g, Describe(g, m), m, false);
        return;
    }
    if (m.kind == "line" || m.kind == "hub") {
        g.Frames(options_.lineSeconds);  // the balloon settles
        Check(g, Describe(g, m), m, false);
        return;
    }
    if (m.kind == "ending") {
        g.Frames(1.5f);  // the result window has shown
        Check(g, Describe(g, m), m, false);
        return;
    }
    // A wait is checked at once and again after the reminders, so a problem present both times is
    // counted twice.
    Check(g, Describe(g, m), m, true);
    // The reminders of a long wait, as a player who stops to think sees them.
    g.Frames(options_.reminderSeconds);
    // The cast drops the fraction: 6.5 seconds reads "after 6 s".
    Check(g, Describe(g, m) + ", after " + std::to_string(static_cast<int>(options_.reminderSeconds)) + " s", m, true);
}

}  // namespace

// An exploration that was cut short or reached no level fails even without findings, because an
// empty list then proves nothing.
bool LookResult::Failed() const { return !findings.empty() || explored.cutShort || explored.levels.empty(); }

LookResult Look(const Content& content, const LookOptions& options, PixelProbe* probe, const ShotFn& shot) {
    Looker looker(content, options, probe, shot);
    const int w = static_cast<int>(options.screen.width), h = static_cast<int>(options.screen.height);
    Screen::SetSize(w, h);
    const Screen::Insets keep = Screen::safeInsets();
    // Size and insets must be set before the explorer starts, so that the frames are laid out for
    // the requested phone.
    Screen::SetSafeInsets({options.screen.top, options.screen.bottom, options.screen.left, options.screen.right});
    explore::ExploreOptions ex;
    ex.levels = options.levels;
    ex.start = options.start;
    ex.budgetSeconds = options.budgetSeconds;
    // The callback holds `looker` by reference and must not be called after this function returns.
    ex.onMoment = [&](explore::ExploreGame& g, const explore::Moment& m) { looker.OnMoment(g, m); };
    looker.result().explored = explore::Explore(content, ex);
    // The size goes back to the reference size, the insets to the values saved above.
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    Screen::SetSafeInsets(keep);
    LookResult out = std::move(looker.result());
    return out;
}

}  // namespace mw::look
