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

void Tutorial::LateUpdate() {
    // Before a hint is said; again when the player picks another language.
    if (!collected_) {
        for (const Ref<GameObject>& e : elements)
            if (GameObject* o = e.get()) texts_.Collect(*o);
        collected_ = true;
    }
    texts_.Show();
    spoken_.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) spoken_[i].Watch(*this, static_cast<int>(i), elements[i].get());
}

}  // namespace mw
