#pragma once
// Collects the draw list in the draw phase of every frame; the front end reads
// it after the frame (it stays until the next draw phase).
//
// World layer (through the main camera; left out when there is none): the
// sprite renderers and world texts of active objects, by sorting order, then
// farther first (greater world z), then creation order. Then each drawn
// canvas by sorting order (then creation order), its images and texts in
// hierarchy order. Fully transparent items and texts with nothing visible
// are left out.
#include "platform/engine/EngineSystem.h"
#include "platform/render/DrawList.h"

namespace mw {

class Scene;

class RenderSystem : public EngineSystem {
    MW_SYSTEM(RenderSystem)
public:
    void Draw() override;
    const DrawList& drawList() const { return list_; }

private:
    DrawList list_;
};

// The draw list of a scene as it is now (the camera is Camera::main()).
void CollectDrawList(const Scene& scene, DrawList& out);

}  // namespace mw
