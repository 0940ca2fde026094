#pragma once
// Many sprites drawn by one component, kept as plain data instead of an
// object each (a burst of reward particles). The render system draws them in
// the world layer among the sprite renderers, by the same rule: sorting
// order, then farther first, then creation order. A run is sprites that
// share one look and one place in the creation order (Scene::TakeSerial);
// within a run they keep their own order.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace mw {

// One sprite's placement: its world origin and where its unit axes reach.
struct BatchSprite {
    Vec3 origin;
    Vec2 axisX;  // world offset of the sprite's (1, 0)
    Vec2 axisY;  // world offset of the sprite's (0, 1)
    Color color;
};

struct SpriteRun {
    const Sprite* sprite = nullptr;  // none: nothing is drawn
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    std::string shader;
    FloatProperties materialFloats;
    std::string path;     // each item's path in the scene, for looking
    uint64_t serial = 0;  // place in the creation order
    std::vector<BatchSprite> sprites;
};

class SpriteBatch : public Component {
    MW_COMPONENT(SpriteBatch, Component)
public:
    // Drawn while the component is active and enabled.
    std::vector<SpriteRun> runs;

    // Called in the draw phase before `runs` is read: the place to bring
    // the sprites' placements up to date.
    virtual void PrepareDraw() {}
};

}  // namespace mw
