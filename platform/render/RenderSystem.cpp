#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace mw {
namespace {

constexpr float kWorldTextUnit = 0.1f;  // world units per font size point

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

std::string PathOf(const GameObject& o) {
    // Built once from the root down: prepending would copy it at every level.
    const GameObject* chain[32];
    size_t depth = 0, length = 0;
    const GameObject* p = &o;
    for (; p && depth < 32; p = p->parent()) {
        chain[depth++] = p;
        length += p->name.size() + 1;
    }
    std::string path;
    if (p) {  // deeper than the chain holds
        path = PathOf(*p);
        path += '/';
    }
    path.reserve(path.size() + length);
    for (size_t i = depth; i-- > 0;) {
        path += chain[i]->name;
        if (i) path += '/';
    }
    return path;
}

// Object coordinates → screen pixels through the camera. The three points
// go up the parent chain together, in one walk instead of three, with the
// same arithmetic as Transform::TransformPoint.
// `origin` gets the object's world position.
Affine2 WorldToScreen(const Transform& t, const Camera::Projection& projection, Vec3& origin) {
    Vec3 p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (const Transform* level = &t; level; level = level->parent())
        for (Vec3& q : p) q = level->localRotation.Rotate(q * level->localScale) + level->localPosition;
    origin = p[0];
    auto at = [&](const Vec3& w) { return projection.Apply(w).xy(); };
    return Affine2::FromPoints(at(p[0]), at(p[1]), at(p[2]));
}

void FillText(DrawItem& item, const Text& text) {
    item.kind = DrawKind::Text;
    item.text = text.text;
    item.length = text.length();
    item.visibleLength = text.visibleLength();
    item.visibleBytes = text.VisibleText().size();
    item.fontSize = text.fontSize;
    item.alignment = text.alignment;
}

bool Visible(const DrawItem& item) {
    if (item.color.a <= 0) return false;
    return item.kind != DrawKind::Text || item.visibleBytes > 0;
}

void CollectWorld(const Scene& scene, const Camera& cam, DrawLayer& layer) {
    // Items are sorted by small keys and moved once: sorting the items
    // themselves moved every one of them log n times.
    struct Key {
        int sortingOrder;
        float z;
        size_t index;
    };
    std::vector<DrawItem>& items = layer.items;
    const size_t first = items.size();
    std::vector<Key> keys;
    const Camera::Projection projection = cam.WorldToScreen();
    for (Component* c : scene.FindObjectsOfType<Component>()) {  // creation order
        if (!c->isActiveAndEnabled()) continue;
        const bool isSprite = c->GetType().IsA(SpriteRenderer::StaticType());
        if (isSprite ? !static_cast<SpriteRenderer*>(c)->sprite
                     : !c->GetType().IsA(Text::StaticType()) || c->GetComponentInParent<Canvas>())
            continue;
        const Transform& t = c->transform();
        Vec3 origin;  // world position, the depth of the sort
        DrawItem& item = items.emplace_back();  // filled in place: an item is large
        if (isSprite) {
            auto* r = static_cast<SpriteRenderer*>(c);
            item.kind = DrawKind::Sprite;
            item.sprite = r->sprite;
            item.size = r->sprite->size;
            item.color = r->color;
            item.sortingOrder = r->sortingOrder;
            item.transform = WorldToScreen(t, projection, origin) *
                             Affine2::Scale({r->flipX ? -1.0f : 1.0f, r->flipY ? -1.0f : 1.0f}) *
                             Affine2::Translate(r->sprite->CenterOffset());
            if (const Material* m = r->sharedMaterial) item.shader = m->shader;
            item.materialFloats = r->material().Resolved();
        } else {
            auto* text = static_cast<Text*>(c);
            FillText(item, *text);
            item.color = Mul(text->color, text->tint);
            item.sortingOrder = text->sortingOrder;
            item.transform = WorldToScreen(t, projection, origin) * Affine2::Scale({kWorldTextUnit, kWorldTextUnit});
        }
        if (!Visible(item)) {
            items.pop_back();
            continue;
        }
        item.path = PathOf(c->gameObject());
        keys.push_back({item.sortingOrder, origin.z, items.size() - 1 - first});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.z > b.z;
    });
    // Into key order in place, one cycle of the permutation at a time.
    std::vector<size_t> from(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) from[i] = keys[i].index;
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i] == i) continue;
        DrawItem held = std::move(items[first + i]);
        size_t j = i;
        while (from[j] != i) {
            const size_t k = from[j];
            items[first + j] = std::move(items[first + k]);
            from[j] = j;
            j = k;
        }
        items[first + j] = std::move(held);
        from[j] = j;
    }
}

void CollectCanvas(const Canvas& canvas, DrawLayer& layer) {
    const Affine2 toScreen = Affine2::Scale({Canvas::ScaleFactor(), Canvas::ScaleFactor()});
    canvas.ForEachGraphic([&](Graphic& g, int) {
        if (!g.enabled()) return;
        UiFrame f = RectTransform::FrameOf(g.gameObject());
        if (!f.root) return;
        const Affine2 m = toScreen * f.toCanvas * Affine2::Translate(f.rect.center());
        DrawItem item;
        item.color = Mul(g.color, g.tint);
        item.color.a *= CanvasGroup::StateOf(g.gameObject()).alpha;
        item.size = f.rect.size();
        item.transform = m;
        if (g.GetType().IsA(Image::StaticType())) {
            const Sprite* sprite = static_cast<Image&>(g).sprite;
            if (sprite) {
                // The sprite's box is stretched (or fitted) over the rectangle.
                Vec2 box{sprite->size.x != 0 ? sprite->size.x : 1, sprite->size.y != 0 ? sprite->size.y : 1};
                Vec2 k{f.rect.width / box.x, f.rect.height / box.y};
                if (static_cast<Image&>(g).preserveAspect) k.x = k.y = std::min(std::fabs(k.x), std::fabs(k.y));
                item.kind = DrawKind::Sprite;
                item.sprite = sprite;
                item.size = box;
                item.transform = m * Affine2::Scale(k);
            } else {
                item.kind = DrawKind::Rect;
            }
        } else if (g.GetType().IsA(Text::StaticType())) {
            auto& text = static_cast<Text&>(g);
            FillText(item, text);
            item.wordWrap = text.wordWrap;
        } else {
            return;
        }
        if (!Visible(item)) return;
        item.path = PathOf(g.gameObject());
        layer.items.push_back(std::move(item));
    });
}

}  // namespace

void CollectDrawList(const Scene& scene, DrawList& out) {
    // The world layer keeps its storage from frame to frame: a big scene
    // would otherwise allocate (and fault in) all of it again every frame.
    std::vector<DrawItem> worldItems;
    if (!out.layers.empty() && out.layers.front().world) {
        worldItems = std::move(out.layers.front().items);
        worldItems.clear();
    }
    out.Clear();
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    if (Camera* cam = Camera::main()) {
        out.clearColor = cam->backgroundColor;
        DrawLayer world;
        world.world = true;
        world.name = "world";
        world.camera = PathOf(cam->gameObject());
        world.items = std::move(worldItems);
        CollectWorld(scene, *cam, world);
        out.layers.push_back(std::move(world));
    }
    for (Canvas* c : Canvas::InDrawingOrder(scene)) {
        DrawLayer layer;
        layer.name = PathOf(c->gameObject());
        layer.sortingOrder = c->sortingOrder;
        if (Camera* cam = c->drawCamera()) layer.camera = PathOf(cam->gameObject());
        CollectCanvas(*c, layer);
        out.layers.push_back(std::move(layer));
    }
}

void RenderSystem::Draw() { CollectDrawList(engine().scene(), list_); }

MW_DEFINE_SYSTEM(RenderSystem, 100)

}  // namespace mw
