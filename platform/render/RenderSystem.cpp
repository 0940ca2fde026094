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
    std::string path = o.name;
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Object coordinates → screen pixels through the camera.
Affine2 WorldToScreen(const Transform& t, const Camera& cam) {
    auto at = [&](float x, float y) { return cam.WorldToScreenPoint(t.TransformPoint({x, y, 0})).xy(); };
    return Affine2::FromPoints(at(0, 0), at(1, 0), at(0, 1));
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
    struct Entry {
        float z;
        DrawItem item;
    };
    std::vector<Entry> entries;
    for (Component* c : scene.FindObjectsOfType<Component>()) {  // creation order
        if (!c->isActiveAndEnabled()) continue;
        const Transform& t = c->transform();
        DrawItem item;
        if (c->GetType().IsA(SpriteRenderer::StaticType())) {
            auto* r = static_cast<SpriteRenderer*>(c);
            if (!r->sprite) continue;
            item.kind = DrawKind::Sprite;
            item.sprite = r->sprite;
            item.size = r->sprite->size;
            item.color = r->color;
            item.sortingOrder = r->sortingOrder;
            item.transform = WorldToScreen(t, cam) * Affine2::Scale({r->flipX ? -1.0f : 1.0f, r->flipY ? -1.0f : 1.0f}) *
                             Affine2::Translate(r->sprite->CenterOffset());
            if (const Material* m = r->sharedMaterial) item.shader = m->shader;
            item.materialFloats = r->material().Resolved();
        } else if (c->GetType().IsA(Text::StaticType()) && !c->GetComponentInParent<Canvas>()) {
            auto* text = static_cast<Text*>(c);
            FillText(item, *text);
            item.color = Mul(text->color, text->tint);
            item.sortingOrder = text->sortingOrder;
            item.transform = WorldToScreen(t, cam) * Affine2::Scale({kWorldTextUnit, kWorldTextUnit});
        } else {
            continue;
        }
        if (!Visible(item)) continue;
        item.path = PathOf(c->gameObject());
        entries.push_back({t.position().z, std::move(item)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.item.sortingOrder != b.item.sortingOrder) return a.item.sortingOrder < b.item.sortingOrder;
        return a.z > b.z;
    });
    for (Entry& e : entries) layer.items.push_back(std::move(e.item));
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
    out.Clear();
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    if (Camera* cam = Camera::main()) {
        out.clearColor = cam->backgroundColor;
        DrawLayer world;
        world.world = true;
        world.name = "world";
        world.camera = PathOf(cam->gameObject());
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
