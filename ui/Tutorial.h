#pragma once
// A level's tutorial: the hint objects the story switches on and off by
// index (the level director addresses `elements` directly). Each hint is
// said to screen readers as it comes into view, in the player's language.
#include <vector>


#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "ui/SpokenHint.h"
#include "ui/TranslatedTexts.h"

namespace mw {

class Tutorial : public Component {
    MW_COMPONENT(Tutorial, Component)
public:
    std::vector<Ref<GameObject>> elements;  // in the order the story refers to them

    void TurnOffAllElements();

protected:
    void LateUpdate() override;

private:
    std::vector<SpokenHint> spoken_;  // one per element
    TranslatedTexts texts_;
    bool collected_ = false;
};

}  // namespace mw
