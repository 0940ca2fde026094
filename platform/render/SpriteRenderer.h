#pragma once
// Shows a sprite at its object's place in the world.
//
//   {"type": "SpriteRenderer", "sprite": "face/plain", "color": [1, 1, 1, 1],
//    "sortingOrder": 5, "flipX": false, "material": "mat/picture"}
#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace mw {

class SpriteRenderer : public Component {
    MW_COMPONENT(SpriteRenderer, Component)
public:
    const Sprite* sprite = nullptr;  // none: nothing is drawn
    Color color = Color::White();    // multiplies the sprite's colours
    int sortingOrder = 0;            // higher draws later (over lower)
    bool flipX = false;              // mirrored about the pivot
    bool flipY = false;
    const Material* sharedMaterial = nullptr;  // content: "material"

    // This renderer's own material values over sharedMaterial's defaults.
    MaterialInstance& material() { return material_; }
    const MaterialInstance& material() const { return material_; }

private:
    MaterialInstance material_{&sharedMaterial};
};

}  // namespace mw
