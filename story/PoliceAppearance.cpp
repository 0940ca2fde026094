/*
 * Switches a character between two sets of legs by activating one child and deactivating the
 * other; if either child is absent it warns and leaves both as they were.
 */
#include "story/PoliceAppearance.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace mw {

MW_DEFINE_COMPONENT(PoliceAppearance) {
    t.Field("legs", &PoliceAppearance::legs);
    t.Op("ShowBoxers", &PoliceAppearance::ShowBoxersInt);
}

void PoliceAppearance::ShowBoxers(bool _show) {
    GameObject* l = legs.get();
    if (!l || l->childCount() < 2) {
        Log::Warning("PoliceAppearance " + gameObject().name + ": legs need two children (normal legs, boxers)");
        return;
    }
    l->child(0)->SetActive(!_show);
    l->child(1)->SetActive(_show);
}

}  // namespace mw
