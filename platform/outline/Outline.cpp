/*
 * Binds the outline's colour and width to their field names.
 */
#include "platform/outline/Outline.h"

namespace mw {

MW_DEFINE_COMPONENT(Outline) {
    t.Field("color", &Outline::color);
    t.Field("width", &Outline::width);
}

}  // namespace mw
