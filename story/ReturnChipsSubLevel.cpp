/*
 * Registers a component whose operation points the `Level` on the same object at the `chips` beat,
 * doing nothing without a `Level`.
 */
#include "story/ReturnChipsSubLevel.h"

#include "platform/engine/GameObject.h"
#include "story/Level.h"

namespace mw {

MW_DEFINE_COMPONENT(ReturnChipsSubLevel) {
    t.Field("chips", &ReturnChipsSubLevel::chips);
    t.Op("SetChipsSubLevel", &ReturnChipsSubLevel::SetChipsSubLevel);
}

void ReturnChipsSubLevel::SetChipsSubLevel() {
    if (Level* l = GetComponent<Level>()) l->currentScriptableLevel = chips;
}

}  // namespace mw
