#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/SpriteRenderer.h"

namespace mw {
namespace {

constexpr float kWorldTextUnit = 0.1f;  // world units per font size point

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Writes the object's path into `path`, reusing its storage. Built once from
// the root down: prepending would copy it at every level.
void WritePath(const GameObject& o, std::string& path) {
    const GameObject* chain[32];
    size_t depth = 0, length = 0;
    const GameObject* p = &o;
    for (; p && depth < 32; p = p->parent()) {
        chain[depth++] = p;
        length += p->name.size() + 1;
    }
    path.clear();
    if (p) {  // deeper than the chain holds
        WritePath(*p, path);
        path += '/';
    }
    const size_t start = path.size();
    path.resize(start + length - 1);
    char* out = path.data() + start;
    for (size_t i = depth; i-- > 0;) {
        const std::string& name = chain[i]->name;
        std::memcpy(out, name.data(), name.size());
        out += name.size();
        if (i) *out++ = '/';
    }
}

std::string PathOf(const GameObject& o) {
    std::string path;
    WritePath(o, path);
    return path;
}

// What one world item's walk up its parent chain gave last time: each
// level's local placement and the three points after it. A level whose
// placement and those below it are unchanged (bit for bit) gives the same
// points, so only the levels from the lowest change up are computed again;
// the arithmetic is the same either way.
struct ChainLevel {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Vec3 after[3];
};

bool SamePlacement(const ChainLevel& c, const Transform& t) {
    return std::memcmp(&c.position, &t.localPosition, sizeof(Vec3)) == 0 &&
           std::memcmp(&c.rotation, &t.localRotation, sizeof(Quat)) == 0 &&
           std::memcmp(&c.scale, &t.localScale, sizeof(Vec3)) == 0;
}

// By component slot: whatever was there, the placements are compared, so a
// slot taken by a new component only costs one full walk.
std::vector<std::vector<ChainLevel>>& ChainCache() {
    static std::vector<std::vector<ChainLevel>> cache;
    return cache;
}

// Object coordinates → screen pixels through the camera. The three points
// go up the parent chain together, in one walk instead of three, with the
// same arithmetic as Transform::TransformPoint.
// `origin` gets the object's world position.
Affine2 WorldToScreen(const Component& c, const Camera::Projection& projection, Vec3& origin) {
    auto& all = ChainCache();
    if (all.size() <= c.id().index) all.resize(c.id().index + 1);
    std::vector<ChainLevel>& cache = all[c.id().index];
    Vec3 p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    size_t i = 0;
    bool same = true;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent(), ++i) {
        const Transform& level = o->transform();
        if (same && i < cache.size() && SamePlacement(cache[i], level)) {
            for (int k = 0; k < 3; ++k) p[k] = cache[i].after[k];
            continue;
        }
        same = false;
        for (Vec3& q : p) q = level.localRotation.Rotate(q * level.localScale) + level.localPosition;
        if (i == cache.size()) cache.emplace_back();
        cache[i] = {level.localPosition, level.localRotation, level.localScale, {p[0], p[1], p[2]}};
    }
    cache.resize(i);
    origin = p[0];
    auto at = [&](const Vec3& w) { return projection.Apply(w).xy(); };
    return Affine2::FromPoints(at(p[0]), at(p[1]), at(p[2]));
}

// Writes a layer's items over last frame's, in place: an item and its
// strings keep their storage, so a frame allocates nothing for them.
class ItemWriter {
public:
    // `trim`: the items after the written ones go; else they stay for the
    // caller to write over.
    explicit ItemWriter(std::vector<DrawItem>& items, bool trim = true) : items_(items), trim_(trim) {}
    ~ItemWriter() {
        if (trim_) items_.resize(count_);
    }
    // A cleared item after the ones written so far.
    DrawItem& Next() {
        if (count_ == items_.size()) return items_.emplace_back(), items_[count_++];
        DrawItem& item = items_[count_++];
        item.Reset();
        return item;
    }
    // Takes back the last item (it is not drawn).
    void Drop() { --count_; }
    size_t count() const { return count_; }

private:
    std::vector<DrawItem>& items_;
    bool trim_;
    size_t count_ = 0;
};

void FillText(DrawItem& item, const Text& text) {
    item.kind = DrawKind::Text;
    item.text = text.text;
    item.length = text.length();
    item.visibleLength = text.visibleLength();
    item.visibleBytes = text.VisibleText().size();
    // A canvas text fits its rectangle; a world text its box, in the item's units.
    item.fontSize = text.DrawnFontSize(item.size.x > 0 || item.size.y > 0 ? item.size : text.fitBox * (1 / kWorldTextUnit));
    item.alignment = text.alignment;
}

bool Visible(const DrawItem& item) {
    if (item.color.a <= 0) return false;
    return item.kind != DrawKind::Text || item.visibleBytes > 0;
}

// Sort keys: small, so sorting moves them rather than the items.
struct Key {
    int sortingOrder;
    float z;
    uint64_t serial;
    size_t index;  // among the renderers' items, or the sprite in its run
};

// Draws first: lower sorting order, then farther (greater z), then created earlier.
bool Before(const Key& a, const Key& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    if (a.serial != b.serial) return a.serial < b.serial;
    return a.index < b.index;
}

// A batch's run of sprites: the visible ones in drawing order.
struct RunOrder {
    const SpriteRun* run;
    std::vector<Key> keys;
};

void FillBatchSprite(DrawItem& item, const SpriteRun& run, const BatchSprite& s,
                     const Camera::Projection& projection, const Affine2& tail) {
    item.kind = DrawKind::Sprite;
    item.sprite = run.sprite;
    item.size = run.sprite->size;
    item.color = s.color;
    item.sortingOrder = run.sortingOrder;
    const Vec2 o = projection.Apply(s.origin).xy();
    const float k = projection.pixelsPerUnit;
    // The projection is a scale and a shift: the axes only scale.
    item.transform = Affine2{s.axisX.x * k, s.axisX.y * k, s.axisY.x * k, s.axisY.y * k, o.x, o.y} * tail;
    item.shader = run.shader;
    if (!run.materialFloats.values.empty()) item.materialFloats = run.materialFloats;
    item.path = run.path;
}

// The batches' sort and merge buffers, kept from frame to frame: at many
// thousand sprites, fresh ones would be mapped and faulted in every frame.
struct BatchScratch {
    std::vector<RunOrder> runs;
    std::vector<size_t> place, head;
    std::vector<std::vector<size_t>> runPlace;
};

BatchScratch& Scratch() {
    static BatchScratch scratch;
    return scratch;
}

void CollectWorld(const Scene& scene, const Camera& cam, DrawLayer& layer) {
    std::vector<DrawItem>& items = layer.items;
    std::vector<Key> keys;
    const Camera::Projection projection = cam.WorldToScreen();
    const ComponentType& spriteType = SpriteRenderer::StaticType();
    const ComponentType& textType = Text::StaticType();
    size_t written = 0;
    {
        // Items past the renderers' are kept: the batches write over them.
        ItemWriter writer(items, false);
        // Only the two kinds that draw, in creation order.
        for (Component* c : scene.FindObjectsOfTypes(spriteType, textType)) {
            if (!c->isActiveAndEnabled()) continue;
            const bool isSprite = c->GetType().IsA(spriteType);
            if (isSprite ? !static_cast<SpriteRenderer*>(c)->sprite : c->GetComponentInParent<Canvas>() != nullptr)
                continue;
            Vec3 origin;  // world position, the depth of the sort
            DrawItem& item = writer.Next();  // filled in place: an item is large
            if (isSprite) {
                auto* r = static_cast<SpriteRenderer*>(c);
                item.kind = DrawKind::Sprite;
                item.sprite = r->sprite;
                item.size = r->sprite->size;
                item.color = r->color;
                item.sortingOrder = r->sortingOrder;
                item.transform = WorldToScreen(*c, projection, origin) *
                                 Affine2::Scale({r->flipX ? -1.0f : 1.0f, r->flipY ? -1.0f : 1.0f}) *
                                 Affine2::Translate(r->sprite->CenterOffset());
                if (const Material* m = r->sharedMaterial) item.shader = m->shader;
                r->material().ResolveInto(item.materialFloats);
            } else {
                auto* text = static_cast<Text*>(c);
                // Given a whole box, a world text is laid out in it as on a canvas.
                if (text->fitBox.x > 0 && text->fitBox.y > 0) {
                    item.size = text->fitBox * (1 / kWorldTextUnit);
                    item.wordWrap = text->wordWrap;
                }
                FillText(item, *text);
                item.color = Mul(text->color, text->tint);
                item.sortingOrder = text->sortingOrder;
                item.transform = WorldToScreen(*c, projection, origin) * Affine2::Scale({kWorldTextUnit, kWorldTextUnit});
            }
            if (!Visible(item)) {
                writer.Drop();
                continue;
            }
            WritePath(c->gameObject(), item.path);
            keys.push_back({item.sortingOrder, origin.z, Scene::SerialOf(*c), writer.count() - 1});
        }
        written = writer.count();
    }
    std::stable_sort(keys.begin(), keys.end(), Before);
    // Into key order in place, one cycle of the permutation at a time.
    std::vector<size_t> from(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) from[i] = keys[i].index;
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i] == i) continue;
        DrawItem held = std::move(items[i]);
        size_t j = i;
        while (from[j] != i) {
            const size_t k = from[j];
            items[j] = std::move(items[k]);
            from[j] = j;
            j = k;
        }
        items[j] = std::move(held);
        from[j] = j;
    }

    // Batches: their sprites are written straight into their places, never
    // moved, as there may be many thousands of them.
    BatchScratch& scratch = Scratch();
    std::vector<RunOrder>& runs = scratch.runs;
    size_t used = 0;
    size_t total = written;
    for (SpriteBatch* b : scene.FindObjectsOfType<SpriteBatch>()) {
        if (!b->isActiveAndEnabled()) continue;
        b->PrepareDraw();
        for (const SpriteRun& run : b->runs) {
            if (!run.sprite || run.sprites.empty()) continue;
            if (used == runs.size()) runs.emplace_back();
            RunOrder& order = runs[used++];
            order.run = &run;
            order.keys.clear();
            order.keys.reserve(run.sprites.size());
            bool sorted = true;
            for (size_t i = 0; i < run.sprites.size(); ++i) {
                const BatchSprite& s = run.sprites[i];
                if (s.color.a <= 0) continue;  // fully transparent: left out
                if (!order.keys.empty() && s.origin.z > order.keys.back().z) sorted = false;
                order.keys.push_back({run.sortingOrder, s.origin.z, run.serial, i});
            }
            if (!sorted) std::stable_sort(order.keys.begin(), order.keys.end(), Before);
            total += order.keys.size();
        }
    }
    if (used == 0) {
        items.resize(written);
        return;
    }

    // Merge the renderers' items and the runs: `place` is each one's slot.
    const size_t m = keys.size();
    std::vector<size_t>& place = scratch.place;
    std::vector<size_t>& head = scratch.head;
    std::vector<std::vector<size_t>>& runPlace = scratch.runPlace;
    place.resize(m);
    head.assign(used, 0);
    if (runPlace.size() < used) runPlace.resize(used);
    for (size_t r = 0; r < used; ++r) runPlace[r].resize(runs[r].keys.size());
    size_t next = 0;
    for (size_t t = 0; t < total; ++t) {
        const Key* best = next < m ? &keys[next] : nullptr;
        size_t from = used;  // the renderers
        for (size_t r = 0; r < used; ++r) {
            if (head[r] == runs[r].keys.size()) continue;
            const Key& k = runs[r].keys[head[r]];
            if (!best || Before(k, *best)) {
                best = &k;
                from = r;
            }
        }
        if (from == used) place[next++] = t;
        else runPlace[from][head[from]++] = t;
    }
    items.resize(total);
    // The renderers' items are in order in the first slots: spread them out
    // to theirs, the last first, so that none is written over.
    for (size_t j = m; j-- > 0;)
        if (place[j] != j) std::swap(items[place[j]], items[j]);
    for (size_t r = 0; r < used; ++r) {
        const SpriteRun& run = *runs[r].run;
        const Affine2 tail = Affine2::Scale({run.flipX ? -1.0f : 1.0f, run.flipY ? -1.0f : 1.0f}) *
                             Affine2::Translate(run.sprite->CenterOffset());
        const std::vector<Key>& order = runs[r].keys;
        const bool plain = run.materialFloats.values.empty();
        for (size_t i = 0; i < order.size(); ++i) {
            DrawItem& item = items[runPlace[r][i]];
            const BatchSprite& s = run.sprites[order[i].index];
            // Mostly the slot holds this run's sprite of last frame: only
            // the placement and colour change (a sprite item's text fields
            // are always at their defaults).
            if (plain && item.kind == DrawKind::Sprite && item.sprite == run.sprite &&
                item.sortingOrder == run.sortingOrder && item.materialFloats.values.empty() && item.shader == run.shader &&
                item.path == run.path) {
                item.color = s.color;
                const Vec2 o = projection.Apply(s.origin).xy();
                const float k = projection.pixelsPerUnit;
                item.transform = Affine2{s.axisX.x * k, s.axisX.y * k, s.axisY.x * k, s.axisY.y * k, o.x, o.y} * tail;
                continue;
            }
            item.Reset();
            FillBatchSprite(item, run, s, projection, tail);
        }
    }
}

// One canvas's images and texts in hierarchy order, walked from the canvas
// down: each object's frame, fading groups and path come from its parent's
// (the same arithmetic as RectTransform::FrameOf and CanvasGroup::StateOf,
// which would each walk up from every element again).
class CanvasWalk {
public:
    CanvasWalk(const Canvas& canvas, DrawLayer& layer)
        : writer_(layer.items),
          toScreen_(Affine2::Scale({Canvas::ScaleFactor(), Canvas::ScaleFactor()})) {
        const GameObject& root = canvas.gameObject();
        // Groups above the canvas fade it too; kept nearest first, as StateOf meets them.
        std::vector<const GameObject*> above;
        for (const GameObject* o = root.parent(); o; o = o->parent()) above.push_back(o);
        for (size_t i = above.size(); i-- > 0;) PushGroups(*above[i]);
        WritePath(root, path_);
        Visit(root, true, RectTransform::FrameOf(root));
    }

private:
    void PushGroups(const GameObject& o) {
        starts_.push_back(groups_.size());
        for (const auto& c : o.components())
            if (c->GetType().IsA(CanvasGroup::StaticType())) groups_.push_back(static_cast<const CanvasGroup*>(c.get()));
    }
    void PopGroups() {
        groups_.resize(starts_.back());
        starts_.pop_back();
    }
    // CanvasGroup::StateOf's alpha: the object's groups first, then upwards.
    float Alpha() const {
        float alpha = 1;
        size_t end = groups_.size();
        for (size_t level = starts_.size(); level-- > 0;) {
            for (size_t i = starts_[level]; i < end; ++i) {
                const CanvasGroup* g = groups_[i];
                if (!g->enabled()) continue;
                alpha *= g->alpha < 0 ? 0 : (g->alpha > 1 ? 1 : g->alpha);
            }
            end = starts_[level];
        }
        return alpha;
    }

    // `path_` holds the object's path while its subtree is walked.
    void Visit(const GameObject& o, bool isRoot, const UiFrame& f) {
        if (!o.activeInHierarchy()) return;
        if (!isRoot && o.GetComponent<Canvas>()) return;  // its own canvas draws it
        PushGroups(o);
        for (const auto& c : o.components())
            if (c->GetType().IsA(Graphic::StaticType())) Add(static_cast<const Graphic&>(*c), f);
        const size_t length = path_.size();
        for (size_t i = 0; i < o.childCount(); ++i) {
            const GameObject& child = *o.child(i);
            if (!child.activeInHierarchy()) continue;  // as Visit would return
            path_ += '/';
            path_ += child.name;
            Visit(child, false, RectTransform::ChildFrame(f, child));
            path_.resize(length);
        }
        PopGroups();
    }

    void Add(const Graphic& g, const UiFrame& f) {
        if (!g.enabled()) return;
        if (!f.root) return;
        const Affine2 m = toScreen_ * f.toCanvas * Affine2::Translate(f.rect.center());
        DrawItem& item = writer_.Next();
        item.color = Mul(g.color, g.tint);
        item.color.a *= Alpha();
        item.size = f.rect.size();
        item.transform = m;
        bool drawn = true;
        if (g.GetType().IsA(Image::StaticType())) {
            const Sprite* sprite = static_cast<const Image&>(g).sprite;
            if (sprite) {
                // The sprite's box is stretched (or fitted) over the rectangle.
                Vec2 box{sprite->size.x != 0 ? sprite->size.x : 1, sprite->size.y != 0 ? sprite->size.y : 1};
                Vec2 k{f.rect.width / box.x, f.rect.height / box.y};
                if (static_cast<const Image&>(g).preserveAspect) k.x = k.y = std::min(std::fabs(k.x), std::fabs(k.y));
                item.kind = DrawKind::Sprite;
                item.sprite = sprite;
                item.size = box;
                item.transform = m * Affine2::Scale(k);
            } else {
                item.kind = DrawKind::Rect;
            }
        } else if (g.GetType().IsA(Text::StaticType())) {
            const auto& text = static_cast<const Text&>(g);
            FillText(item, text);
            item.wordWrap = text.wordWrap;
        } else {
            drawn = false;
        }
        if (!drawn || !Visible(item)) {
            writer_.Drop();
            return;
        }
        item.path = path_;
    }

    ItemWriter writer_;
    std::string path_;
    const Affine2 toScreen_;
    std::vector<const CanvasGroup*> groups_;  // of the objects from the scene root down to here
    std::vector<size_t> starts_;              // where each of those objects' groups begin
};

}  // namespace

void CollectDrawList(const Scene& scene, DrawList& out) {
    // Last frame's layers are written over, so their items keep their
    // storage: a big scene would otherwise allocate (and fault in) all of it
    // again every frame.
    std::vector<DrawLayer> old = std::move(out.layers);
    size_t reused = 0;
    auto nextLayer = [&]() -> DrawLayer& {
        DrawLayer& l = out.layers.emplace_back();
        if (reused < old.size()) l.items = std::move(old[reused++].items);
        return l;
    };
    out.Clear();
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    if (Camera* cam = Camera::main()) {
        out.clearColor = cam->backgroundColor;
        DrawLayer& world = nextLayer();
        world.world = true;
        world.name = "world";
        world.camera = PathOf(cam->gameObject());
        CollectWorld(scene, *cam, world);
    }
    for (Canvas* c : Canvas::InDrawingOrder(scene)) {
        DrawLayer& layer = nextLayer();
        layer.name = PathOf(c->gameObject());
        layer.sortingOrder = c->sortingOrder;
        if (Camera* cam = c->drawCamera()) layer.camera = PathOf(cam->gameObject());
        CanvasWalk walk(*c, layer);
    }
}

void RenderSystem::Draw() { CollectDrawList(engine().scene(), list_); }

MW_DEFINE_SYSTEM(RenderSystem, 100)

}  // namespace mw
