#pragma once
// A picture on a canvas, stretched over its rectangle; with no sprite, a
// plain rectangle of its colour (covers, dimming layers, touch blockers).
//
//   {"type": "Image", "sprite": "ui/button", "color": [1, 1, 1, 1], "raycastTarget": true, "preserveAspect": false}
#include "platform/canvas/Graphic.h"
#include "platform/render/Sprite.h"

namespace mw {

class Image : public Graphic {
    MW_COMPONENT(Image, Graphic)
public:
    const Sprite* sprite = nullptr;
    bool preserveAspect = false;  // fit the sprite's box inside the rectangle, centred
};

}  // namespace mw
