#pragma once
// A level's tutorial: the hint objects the story switches on and off by
// index (the level director addresses `elements` directly). Each hint is
// said to screen readers as it comes into view, in the player's language.
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas/Text.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "ui/SpokenHint.h"

namespace mw {

class Tutorial : public Component {
    MW_COMPONENT(Tutorial, Component)
public:
    std::vector<Ref<GameObject>> elements;  // in the order the story refers to them

    void TurnOffAllElements();

protected:
    void LateUpdate() override;

private:
    // Shows the hints' texts in the current language, from their English.
    void Translate();

    std::vector<SpokenHint> spoken_;  // one per element
    std::vector<std::pair<Ref<Text>, std::string>> sources_;  // each hint text and its English
    std::string language_;  // what the texts show now (empty: not yet looked up)
};

}  // namespace mw
