/*
 * Names the fields that content may set on a sprite renderer, and its colour channels as separate
 * float properties.
 */
#include "platform/render/SpriteRenderer.h"

namespace mw {

MW_DEFINE_COMPONENT(SpriteRenderer) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
    // Content says "material", but this fills sharedMaterial, the pointer whose address the
    // renderer's own MaterialInstance is built with.
    t.Field("material", &SpriteRenderer::sharedMaterial);
    // Each setter changes one channel and leaves the other three alone.
    t.Property("color.r", [](const SpriteRenderer& s) { return s.color.r; }, [](SpriteRenderer& s, float v) { s.color.r = v; });
    t.Property("color.g", [](const SpriteRenderer& s) { return s.color.g; }, [](SpriteRenderer& s, float v) { s.color.g = v; });
    t.Property("color.b", [](const SpriteRenderer& s) { return s.color.b; }, [](SpriteRenderer& s, float v) { s.color.b = v; });
    t.Property("color.a", [](const SpriteRenderer& s) { return s.color.a; }, [](SpriteRenderer& s, float v) { s.color.a = v; });
}

}  // namespace mw
