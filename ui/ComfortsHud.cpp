#include "ui/ComfortsHud.h"

#include "platform/engine/GameObject.h"
#include "ui/ComfortSettings.h"

namespace mw {

MW_DEFINE_COMPONENT(ComfortsHud) {
    t.Field("historyTemplate", &ComfortsHud::historyTemplate);
    t.Field("settingsTemplate", &ComfortsHud::settingsTemplate);
}

void ComfortsHud::Start() {
    // The saved volumes from the game's first frame on (and after a reload).
    ComfortSettings::ApplyVolumes();
    if (historyTemplate) Instantiate(*historyTemplate, &gameObject());
    if (settingsTemplate) Instantiate(*settingsTemplate, &gameObject());
}

}  // namespace mw
