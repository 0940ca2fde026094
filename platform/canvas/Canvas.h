#pragma once
// The root of a UI: its images and texts are laid out in the 1080 × 1920
// portrait reference layout and drawn over the world, canvases in increasing
// sorting order.
//
//   {"type": "Canvas", "sortingOrder": 0, "renderMode": "camera", "worldCamera": "Main Camera"}
//
// Fitting any screen: scale = min(screen width / 1080, screen height / 1920)
// screen pixels per reference pixel. The canvas's own rectangle is the whole
// screen at that scale (at least 1080 × 1920; wider on a landscape screen,
// taller on a long phone), so the reference area sits centred in it with
// bars left over on one axis: an element anchored at the centre keeps its
// place, one anchored to an edge follows that edge, and a stretched cover
// reaches every edge.
//
// Render modes: "overlay" draws on the screen directly; "camera" draws
// through `worldCamera` (the game switches it at run time): while that camera
// is switched off the canvas is neither drawn nor takes presses, and with no
// camera set (or once it is destroyed) the canvas draws as an overlay. A
// Canvas on an object inside another canvas starts a canvas of its own for
// that subtree (own sorting order), laid out inside its parent's rectangle.
#include <functional>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/engine/Component.h"
#include "platform/input/PointerRaycast.h"
#include "platform/render/Affine2.h"

namespace mw {

class Graphic;
class Scene;

enum class RenderMode { Overlay, Camera };
MW_ENUM_NAMES(RenderMode, {"overlay", 0}, {"camera", 1})

class Canvas : public Component {
    MW_COMPONENT(Canvas, Component)
public:
    RenderMode renderMode = RenderMode::Overlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;  // higher draws later and takes presses first

    ~Canvas() override;

    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    // Screen pixels per reference pixel on the current screen.
    static float ScaleFactor();
    // The canvas rectangle's size in reference pixels.
    static Vec2 Size();
    // The 1080 × 1920 reference area inside the canvas rectangle.
    static Rect ReferenceArea();
    // What the screen's safe insets leave of the canvas rectangle, in
    // reference pixels (the whole rectangle without insets).
    static Rect SafeRect();

    // The camera this canvas draws through: set, alive and in camera mode.
    Camera* drawCamera() const;
    // Enabled, active, and its camera (if any) switched on.
    bool IsDrawn() const;
    // The canvases that draw, in drawing order: sorting order, then creation.
    static std::vector<Canvas*> InDrawingOrder(const Scene& scene);
    // Each image and text of this canvas in drawing order (hierarchy order;
    // a nested canvas's subtree is left to it), active objects only.
    void ForEachGraphic(const std::function<void(Graphic&, int index)>& fn) const;

    // The top-most element of this canvas under a screen point that takes
    // presses; the hit goes to the nearest button, slider or pointer trigger
    // at or above it, else to the element itself.
    bool Raycast(Vec2 screen, PointerHit& hit) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Raycaster : PointerRaycaster {
        explicit Raycaster(Canvas* c) : canvas(c) {}
        bool Raycast(Vec2 screen, PointerHit& hit) override { return canvas->Raycast(screen, hit); }
        Canvas* canvas;
    };

    Raycaster raycaster_{this};
};

}  // namespace mw
