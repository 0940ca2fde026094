#pragma once
// A level's tutorial: the hint objects the story switches on and off by
// index (the level director addresses `elements` directly).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace mw {

class Tutorial : public Component {
    MW_COMPONENT(Tutorial, Component)
public:
    std::vector<Ref<GameObject>> elements;  // in the order the story refers to them

    void TurnOffAllElements();
};

}  // namespace mw
