#include "ui/Tutorial.h"

#include "platform/i18n/Strings.h"

namespace mw {

MW_DEFINE_COMPONENT(Tutorial) {
    t.Field("elements", &Tutorial::elements);
    t.Op("TurnOffAllElements", &Tutorial::TurnOffAllElements);
}

void Tutorial::TurnOffAllElements() {
    for (const Ref<GameObject>& e : elements)
        if (GameObject* o = e.get()) o->SetActive(false);
}

void Tutorial::Translate() {
    if (language_.empty())
        for (const Ref<GameObject>& e : elements)
            if (GameObject* o = e.get())
                for (Text* t : o->GetComponentsInChildren<Text>(true)) sources_.emplace_back(t, t->text);
    language_ = Strings::Get().language();
    for (auto& [text, source] : sources_)
        if (Text* t = text.get()) t->text = Tr(source);
}

void Tutorial::LateUpdate() {
    // Before a hint is said; again when the player picks another language.
    if (language_ != Strings::Get().language()) Translate();
    spoken_.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) spoken_[i].Watch(*this, static_cast<int>(i), elements[i].get());
}

}  // namespace mw
