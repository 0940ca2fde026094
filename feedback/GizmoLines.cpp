/*
 * Adds debug guide lines to the frame's draw list while debugDraw is set. GuideDrawSystem passes
 * that list to the static AppendGuides, which opens one layer, lets the active GizmoLines and
 * RewardParticles2D components put their lines in it, and appends it to the list. AddLine projects
 * each world line to the screen and stores it as a thin rectangle.
 */
#include "feedback/GizmoLines.h"

#include <cmath>

#include "feedback/RewardParticles2D.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"

namespace mw {

MW_DEFINE_COMPONENT(GizmoLines) {}

namespace {

constexpr Color kGreen{0, 1, 0, 1};

std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    // Climbs to the root, putting each parent in front: "Line" under "Card" under "Canvas" gives
    // "Canvas/Card/Line".
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Adds the guides to the frame's draw list right after it is collected.
class GuideDrawSystem : public EngineSystem {
    MW_SYSTEM(GuideDrawSystem)
public:
    void Draw() override {
        if (!GizmoLines::debugDraw) return;
        RenderSystem* render = engine().Get<RenderSystem>();
        if (!render) return;
        // The render system hands its list out read-only; this is its one other writer.
        GizmoLines::AppendGuides(engine().scene(), const_cast<DrawList&>(render->drawList()));
    }
};

}  // namespace

MW_DEFINE_SYSTEM(GuideDrawSystem, 101)

void GizmoLines::AddLine(const Camera& camera, Vec3 from, Vec3 to, Color color, DrawLayer& layer,
                         const std::string& path) {
    const Vec2 a = camera.WorldToScreenPoint(from).xy();
    const Vec2 b = camera.WorldToScreenPoint(to).xy();
    // Both ends are projected before measuring, so length and angle are in screen terms and the
    // line keeps its width at any camera zoom.
    const Vec2 d = b - a;
    DrawItem item;
    item.kind = DrawKind::Rect;
    item.path = path;
    item.color = color;
    item.size = {d.Length(), kLineWidth};
    const float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
    // The rectangle is turned to the line's angle and set at its midpoint. Ends at (100, 100) and
    // (400, 500) give a length of 500, a centre of (250, 300) and an angle of about 53 degrees.
    item.transform = Affine2::Translate((a + b) * 0.5f) * Affine2::Rotate(degrees);
    layer.items.push_back(std::move(item));
}

void GizmoLines::AppendGuides(const Camera& camera, DrawLayer& layer) const {
    const Vec3 here = transform().position();
    const std::string path = PathOf(gameObject());
    if (GameObject* up = gameObject().parent()) AddLine(camera, here, up->transform().position(), kGreen, layer, path);
    // Only the presence of the component on a child is tested, so a child whose guide is switched
    // off still gets a line from here.
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        GameObject* child = gameObject().child(i);
        if (child->GetComponent<GizmoLines>())
            AddLine(camera, here, child->transform().position(), kGreen, layer, path);
    }
}

void GizmoLines::AppendGuides(const Scene& scene, DrawList& list) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    DrawLayer layer;
    layer.world = true;
    layer.name = kLayerName;
    layer.camera = PathOf(camera->gameObject());
    for (GizmoLines* g : scene.FindObjectsOfType<GizmoLines>())
        if (g->isActiveAndEnabled()) g->AppendGuides(*camera, layer);
    for (RewardParticles2D* e : scene.FindObjectsOfType<RewardParticles2D>())
        if (e->isActiveAndEnabled()) e->AppendGuides(*camera, layer);
    // Appended even when no guide was active, so the layer can be empty.
    list.layers.push_back(std::move(layer));
}

}  // namespace mw
