#include "platform/camera/Camera.h"

#include "platform/camera/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace mw {
namespace {
int g_width = Screen::kReferenceWidth;
int g_height = Screen::kReferenceHeight;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

MW_DEFINE_COMPONENT(Camera) {
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("isMain", &Camera::isMain);
    t.Field("depth", &Camera::depth);
}

Camera* Camera::main() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : scene->FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->isMain) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::PixelsPerUnit() const {
    return orthographicSize > 0 ? Screen::height() / (2.0f * orthographicSize) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float ppu = PixelsPerUnit();
    Vec3 centre = transform().position();
    return {centre.x + (screen.x - Screen::width() * 0.5f) / ppu,
            centre.y + (screen.y - Screen::height() * 0.5f) / ppu, centre.z + screen.z};
}

Camera::Projection Camera::WorldToScreen() const {
    return {transform().position(), PixelsPerUnit(), Screen::width() * 0.5f, Screen::height() * 0.5f};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreen().Apply(world); }

}  // namespace mw
