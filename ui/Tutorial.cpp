#include "ui/Tutorial.h"

namespace mw {

MW_DEFINE_COMPONENT(Tutorial) {
    t.Field("elements", &Tutorial::elements);
    t.Op("TurnOffAllElements", &Tutorial::TurnOffAllElements);
}

void Tutorial::TurnOffAllElements() {
    for (const Ref<GameObject>& e : elements)
        if (GameObject* o = e.get()) o->SetActive(false);
}

}  // namespace mw
