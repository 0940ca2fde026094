#include "ui/ComfortsHud.h"

#include "platform/engine/GameObject.h"

namespace mw {

MW_DEFINE_COMPONENT(ComfortsHud) {
    t.Field("historyTemplate", &ComfortsHud::historyTemplate);
    t.Field("settingsTemplate", &ComfortsHud::settingsTemplate);
}

void ComfortsHud::Start() {
    if (historyTemplate) Instantiate(*historyTemplate, &gameObject());
    if (settingsTemplate) Instantiate(*settingsTemplate, &gameObject());
}

}  // namespace mw
