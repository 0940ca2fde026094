/*
 * Binds the sprite pointer and the aspect switch to their content keys.
 */
#include "platform/canvas/Image.h"

namespace mw {

MW_DEFINE_COMPONENT(Image) {
    t.Field("sprite", &Image::sprite);
    t.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace mw
