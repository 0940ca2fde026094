/*
 * Holds the screen's size and safe insets as state shared by the whole program, and converts
 * between screen pixels and world units from it. FitScale gives the scale of the reference area,
 * PixelsPerUnit turns that into pixels per world unit, and the point conversions apply it around
 * the middle of the screen. Sizes are read at each call, so SetSize shows in the next conversion,
 * but a Projection already taken keeps the old one.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace mw {
namespace {
int g_width = Screen::kReferenceWidth;
int g_height = Screen::kReferenceHeight;
Screen::Insets g_insets;

// The isfinite test is there for infinity, which v > 0 alone would let through.
float Inset(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
    // At least one pixel each way keeps FitScale above zero, since cameras and canvases divide by
    // values made from it.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

void Screen::SetSafeInsets(Insets insets) {
    g_insets = {Inset(insets.top), Inset(insets.bottom), Inset(insets.left), Inset(insets.right)};
}
Screen::Insets Screen::safeInsets() { return g_insets; }

float Screen::FitScale() {
    return std::min(static_cast<float>(g_width) / static_cast<float>(kReferenceWidth),
                    static_cast<float>(g_height) / static_cast<float>(kReferenceHeight));
}

Screen::Size Screen::SizeFor(int windowWidth, int windowHeight) {
    // Compared in integers: a 9:16 window gets the reference screen exactly.
    if (windowWidth <= 0 || windowHeight <= 0 ||
        static_cast<long long>(windowHeight) * kReferenceWidth <= static_cast<long long>(windowWidth) * kReferenceHeight)
        return {kReferenceWidth, kReferenceHeight};
    // A 1170 × 2532 window gets here because 2532 × 1080 exceeds 1170 × 1920; its height becomes
    // 1080 × 2532 / 1170 = 2337.2, rounded to 2337.
    return {kReferenceWidth,
            static_cast<int>(std::lround(static_cast<double>(kReferenceWidth) * windowHeight / windowWidth))};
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

// The 2 × orthographicSize high view fills the reference area, whatever the
// screen: a taller screen shows more world above and below, a wider one more
// at the sides, never a larger or cut scene.
float Camera::PixelsPerUnit() const {
    // Written as a negated test so that NaN also ends here, along with zero and negative sizes.
    if (!(orthographicSize > 0)) return 1.0f;
    // Size 5 on a 1080 × 1920 screen gives 1 × 1920 / 10 = 192 pixels per unit.
    return Screen::FitScale() * (static_cast<float>(Screen::kReferenceHeight) / (2.0f * orthographicSize));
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
