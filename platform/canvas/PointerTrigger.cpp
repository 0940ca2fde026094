/*
 * Binds the three press events to content keys, so content can fill their calls.
 */
#include "platform/canvas/PointerTrigger.h"

namespace mw {

MW_DEFINE_COMPONENT(PointerTrigger) {
    t.Field("onPointerDown", &PointerTrigger::onPointerDown);
    t.Field("onPointerUp", &PointerTrigger::onPointerUp);
    t.Field("onPointerClick", &PointerTrigger::onPointerClick);
}

}  // namespace mw
