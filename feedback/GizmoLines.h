#pragma once
// Layout guides for designers: a green line from this object to its parent
// and to each child that also carries GizmoLines. Nothing shows in the game.
//
// Debug draw: set `GizmoLines::debugDraw = true` (a debug front end or a
// test does) and every frame's draw list gains a last layer "guides" seen
// through the main camera, with these lines and the spawn ellipses of the
// reward emitters, each line a thin Rect item kLineWidth pixels wide.
//
//   {"type": "GizmoLines"}
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mw {

class Camera;
class Scene;
struct DrawLayer;
class DrawList;

class GizmoLines : public Component {
    MW_COMPONENT(GizmoLines, Component)
public:
    static inline bool debugDraw = false;
    static constexpr float kLineWidth = 2;  // screen pixels
    static constexpr const char* kLayerName = "guides";

    void AppendGuides(const Camera& camera, DrawLayer& layer) const;

    // Appends the "guides" layer of every active guide in `scene` to `list`
    // (nothing without a main camera).
    static void AppendGuides(const Scene& scene, DrawList& list);
    // A world-space line as a thin rectangle on the screen.
    static void AddLine(const Camera& camera, Vec3 from, Vec3 to, Color color, DrawLayer& layer,
                        const std::string& path);
};

}  // namespace mw
